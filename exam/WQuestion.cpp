#include "exam/WQuestion.h"

#include "exam/ExamTexts.h"
#include "exam/LImage.h"
#include "exam/LabelHtml.h"
#include "exam/OptionGrid.h"
#include "exam/PictureFolder.h"
#include "library/JsonRead.h"
#include "net/CourseImages.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace {
constexpr QChar RightToLeftMark(0x200F);

// Course text in a right-to-left block, with nothing in it that a label
// would read from outside the course's picture folder.
QString CourseText(const QString& html, const PictureFolder& folder)
{
    return LabelHtml::Safe(QStringLiteral("<div>") + RightToLeftMark + html + QStringLiteral("</div>"), folder);
}

// Only a plain file name is looked up, so a picture can never come from
// outside the course's picture folder.
QPixmap Picture(const PictureFolder& folder, const QString& name)
{
    if (!CourseImages::PlainName(name))
        return QPixmap();
    return QPixmap::fromImage(folder.Load(name));
}
}  // namespace

WQuestion::WQuestion(int number, const QJsonObject& question, const QDir& folder, QWidget* parent)
    : QWidget(parent), id(JsonRead::Id(question.value(QStringLiteral("_id")))), folder(folder), group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("question"));
    // The page's style sheet draws a border above each question but the first.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(15);

    const PictureFolder pictures(folder);
    auto* text = new QLabel(CourseText(QString::number(number) + QStringLiteral(". ")
                                           + JsonRead::String(question.value(QStringLiteral("desc"))),
                                       pictures),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);

    pictureName = JsonRead::String(question.value(QStringLiteral("img")));
    ShowPicture();

    AddOptions(JsonRead::Array(question.value(QStringLiteral("opts"))), pictures);
}

// A picture that is missing or cannot be read says so in its place; the
// question stays answerable. A name that is no plain file name never names
// a picture of the folder, and shows nothing.
void WQuestion::ShowPicture()
{
    if (image || !CourseImages::PlainName(pictureName))
        return;
    const QPixmap pixmap = Picture(PictureFolder(folder), pictureName);
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (pixmap.isNull()) {
        if (!missing) {
            missing = new QLabel(ExamTexts::MissingPicture(), this);
            missing->setObjectName(QStringLiteral("missing"));
            missing->setWordWrap(true);
            missing->setAlignment(Qt::AlignCenter);
            missing->setStyleSheet(QStringLiteral("color: #777; font-size: 13px; border: 1px dashed #AAA; padding: 18px"));
            column->insertWidget(1, missing);
        }
        return;
    }
    image = new LImage(this);
    image->setObjectName(QStringLiteral("image"));
    image->Picture(pixmap);
    column->insertWidget(1, image, 0, Qt::AlignCenter);
    delete missing;
    missing = nullptr;
}

void WQuestion::ReloadPicture()
{
    if (missing)
        ShowPicture();
}

void WQuestion::AddOptions(const QJsonArray& options, const PictureFolder& pictures)
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("answers"));
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    const QVector<OptionGrid::Cell> cells = OptionGrid::Cells(options.size(), *QRandomGenerator::global());
    for (int k = 0; k < options.size(); ++k) {
        auto* row = new QWidget(area);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        auto* radio = new QRadioButton(row);
        radio->setFixedWidth(20);
        group->addButton(radio, k);
        rowLayout->addWidget(radio);
        auto* label = new QLabel(CourseText(JsonRead::String(options.at(k)), pictures), row);
        label->setWordWrap(true);
        // The option's words (from the label's safe markup, which names
        // nothing outside itself), or its place where it is only a picture.
        const QString words = QTextDocumentFragment::fromHtml(label->text()).toPlainText().simplified();
        radio->setAccessibleName(words.isEmpty() ? QString::number(k + 1) : words);
        if (k == 0)
            label->setObjectName(QStringLiteral("answer"));
        rowLayout->addWidget(label);
        grid->addWidget(row, cells[k].row, cells[k].column);
    }
    layout()->addWidget(area);
}

int WQuestion::Chosen() const
{
    return group->checkedId();
}

void WQuestion::Clear()
{
    group->setExclusive(false);
    if (QAbstractButton* checked = group->checkedButton())
        checked->setChecked(false);
    group->setExclusive(true);
}

void WQuestion::Choose(int option)
{
    if (QAbstractButton* button = group->button(option))
        button->setChecked(true);
}

void WQuestion::Lock(bool on)
{
    for (QAbstractButton* button : group->buttons())
        button->setEnabled(!on);
}

int WQuestion::Options() const
{
    return group->buttons().size();
}
