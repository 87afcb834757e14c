// The exam check reply: any "x-wait" value gives a wait that the exam flow
// stores and counts down exactly.
#include "FuzzSupport.h"
#include "exam/ExamRules.h"
#include "exam/ExamTexts.h"
#include "net/ExamCheck.h"

#include <QDateTime>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray header = Fuzz::Bytes(data, size);
    const int wait = ExamCheck::Wait(header);
    bool number = false;
    const int read = header.trimmed().toInt(&number);
    FUZZ_CHECK(wait == (number ? read : 0));
    if (wait <= 0)
        return 0;
    // The flow stores a moment from which the exam's own wait leaves exactly
    // the server's; whatever the exam's wait in minutes.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const int minutes : {0, 1, 90, -5, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        const qint64 from = ExamRules::ServerRetakeFrom(minutes, wait, now);
        FUZZ_CHECK(ExamRules::RetakeLeft(minutes, from, wait, now) == wait);
    }
    FUZZ_CHECK(!ExamTexts::RetakeText(wait).isEmpty());
    return 0;
}
