#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// The reports waiting in the uploads table until the server has taken them.
class UploadStore {
public:
    struct Upload {
        qint64 id = 0;
        QByteArray body;
    };

    // Queues a report's body; the new row's id, 0 when it could not be stored.
    static qint64 Add(const QByteArray& body);
    // Rewrites a queued report's body; false when the statement failed.
    static bool Replace(qint64 id, const QByteArray& body);
    // Every queued report; none when the table cannot be read.
    static QVector<Upload> All();
    // false when the statement failed.
    static bool Delete(qint64 id);
    // An exam report (kind 111) of the library entry lid about the exam is
    // still waiting to be delivered. false also when the table cannot be read.
    static bool ExamReportQueued(const QByteArray& lid, const QByteArray& examId);
};
