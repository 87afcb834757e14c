#pragma once

#include "library/WMediaType.h"
#include "library/WSPane.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QVector>

class QVBoxLayout;
class WContent;
class WMedia;
class WSearch;

// The content screen of the open course: its segments and item rows, built
// from the course documents. It shows and forwards; what a click does is
// item activation's decision.
class SCourse : public WSPane {
    Q_OBJECT

public:
    explicit SCourse(QWidget* parent = nullptr);

    // Builds the rows of a course (the previous ones are deleted later) and
    // shows the screen.
    void Load(const QDir& folder, const QJsonObject& info, const QJsonArray& items, const QJsonObject& userState);
    // Every item row in display order.
    const QVector<WContent*>& Rows() const { return rows; }

    void Search(const QString& query) override;

signals:
    // A row asks to be activated.
    void Activate(WContent* row);
    void AddDownload(WMedia* item, int variant);
    void DeleteFiles(WMedia* item);

private:
    WContent* MakeRow(const struct ContentRow& row, const QDir& folder, QWidget* parent);

    QVector<WContent*> rows;
    QVector<WSearch*> topLevel;
};
