#pragma once

#include "library/WPane.h"

#include <QTimer>

class QLineEdit;
class WLoad;

// A searchable pane: a search button in the title row swaps the title for a
// search field; typing filters the rows 1.5 s after the last keystroke,
// while a busy indicator stands in for the list.
class WSPane : public WPane {
    Q_OBJECT

public:
    explicit WSPane(QWidget* parent = nullptr);

    // Shows the rows matching query (folded by SearchFold; empty shows all).
    virtual void Search(const QString& query);
    // Empties the field and brings the title back without searching.
    void ResetSearch();

    BButton* SearchButton() const { return searchButton; }
    BButton* CloseButton() const { return closeButton; }
    QLineEdit* Field() const { return field; }
    QWidget* SearchRow() const { return searchRow; }
    QWidget* TitleRow() const;
    const QTimer& PauseTimer() const { return pause; }
    WLoad* Busy() const { return busy; }

private:
    void Open();
    void Edited();
    void Run();
    void Close();

    QWidget* searchRow;
    QLineEdit* field;
    BButton* searchButton;
    BButton* closeButton;
    QTimer pause;
    WLoad* busy;
};
