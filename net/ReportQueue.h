#pragma once

#include <QByteArray>

class QNetworkAccessManager;

// Reports to the application server (viewing spans, exam results). Each is
// stored in the uploads table first and deleted only once the server took it,
// so reports survive a missing network and the end of the program.
class ReportQueue {
public:
    explicit ReportQueue(QNetworkAccessManager& network);

    // n < 0: a new report of kind 109 − n about the course lid/cid with the
    // payload data; queueOnly stores it without sending (used while the
    // program ends). n >= 0: the stored report with that id and body.
    void Upload(int n, const QByteArray& data, bool queueOnly, const QByteArray& lid = QByteArray(),
                const QByteArray& cid = QByteArray());
    // Sends every stored report.
    void ResendUploads();
    // A report still being made (the viewing report of a play): stored in
    // place of what was stored of it before (kept: its row, 0 for none yet)
    // and not sent. Its row: the kept one when it could not be rewritten,
    // 0 when none could be stored.
    qint64 Keep(qint64 kept, int n, const QByteArray& data, const QByteArray& lid, const QByteArray& cid);
    // Sends a report as it was kept in that row; the row goes once the
    // server took it.
    void Send(qint64 kept, int n, const QByteArray& data, const QByteArray& lid, const QByteArray& cid);

private:
    static QByteArray Body(int n, const QByteArray& data, const QByteArray& lid, const QByteArray& cid);
    void Send(qint64 id, const QByteArray& body);

    QNetworkAccessManager& network;
};
