#pragma once

#include <QByteArray>

// What the program asks of the reports still waiting in the uploads table.
class UploadStore {
public:
    // An exam report (kind 111) of the library entry lid about the exam is
    // still waiting to be delivered. false also when the table cannot be read.
    static bool ExamReportQueued(const QByteArray& lid, const QByteArray& examId);
};
