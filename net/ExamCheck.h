#pragma once

#include <QByteArray>
#include <functional>

class QNetworkAccessManager;

// Asks the application server whether an online exam may start now.
class ExamCheck {
public:
    static QByteArray Body(const QByteArray& lid, const QByteArray& examId);
    // The wait in seconds that an "x-wait" header value imposes: its decimal
    // integer, or 0 when it is missing or not a number.
    static int Wait(const QByteArray& header);
    // done receives the reply's network error number (0 on success) and the
    // "x-wait" header in seconds (0 when missing or not a number); it is
    // always called exactly once.
    static void Check(QNetworkAccessManager& network, const QByteArray& lid, const QByteArray& examId,
                      std::function<void(int error, int wait)> done);
};
