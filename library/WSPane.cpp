#include "library/WSPane.h"

#include "app/look/Theme.h"
#include "controls/BButton.h"
#include "library/SearchFold.h"
#include "video/WLoad.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int PauseMs = 1500;
}  // namespace

WSPane::WSPane(QWidget* parent) : WPane(parent)
{
    searchButton = AddHeaderButton(QStringLiteral("search"), tr("Search"));

    searchRow = new QWidget(Header());
    searchRow->setObjectName(QStringLiteral("search"));
    auto* row = new QHBoxLayout(searchRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    field = new QLineEdit(searchRow);
    field->setPlaceholderText(tr("Search"));
    closeButton = HeaderButton(QStringLiteral("close"), tr("Close Search"), searchRow);
    row->addWidget(field);
    row->addWidget(closeButton);
    searchRow->hide();
    HeaderLayout()->addWidget(searchRow);

    QKeyEvent direction(QEvent::KeyPress, Qt::Key_Direction_R, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &direction);

    busy = new WLoad(50, 8, 22, QColor(QLatin1String(Theme::ColorBusy)));
    busy->hide();
    Outer()->addWidget(busy, 1);

    pause.setSingleShot(true);
    pause.setInterval(PauseMs);
    connect(&pause, &QTimer::timeout, this, &WSPane::Run);
    connect(searchButton, &QPushButton::clicked, this, &WSPane::Open);
    connect(closeButton, &QPushButton::clicked, this, &WSPane::Close);
    connect(field, &QLineEdit::textEdited, this, &WSPane::Edited);
}

QWidget* WSPane::TitleRow() const
{
    return Title()->parentWidget();
}

void WSPane::Search(const QString&)
{
}

void WSPane::ResetSearch()
{
    pause.stop();
    busy->Stop();
    Scroll()->show();
    field->clear();
    TitleRow()->show();
    searchRow->hide();
}

void WSPane::Open()
{
    field->setFocus();
    searchRow->show();
    TitleRow()->hide();
}

void WSPane::Edited()
{
    Scroll()->hide();
    busy->Progress(0);
    pause.start();
}

void WSPane::Run()
{
    Search(SearchFold::Fold(field->text()));
    busy->Stop();
    Scroll()->show();
}

void WSPane::Close()
{
    // A pending search would otherwise filter again after the close.
    pause.stop();
    busy->Stop();
    Scroll()->show();
    Search(QString());
    field->clear();
    TitleRow()->show();
    searchRow->hide();
}
