/*
 * Builds the question asked before a whole plan of downloads is added and keeps its figures in
 * step with the quality picked. Ask puts the widget into a dialog and ties the two together: a
 * change of quality emits QualityChanged, the plan is worked out again for that quality, Show
 * rewrites the text and the confirm button is switched on or off. Refusal words the reason a plan
 * cannot be added, which Show places among the lines.
 */
#include "downloads/WDownloadAll.h"

#include "app/look/Theme.h"
#include "app/look/WDialog.h"
#include "library/RowText.h"
#include "library/SizeText.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Without a low-quality choice low starts false whatever the caller passed, and both radio buttons
// stay null.
WDownloadAll::WDownloadAll(const QString& title, bool hasLow, bool low, QWidget* parent)
    : QWidget(parent), title(title), low(hasLow && low)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    text = new QLabel(this);
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    layout->addWidget(text);
    if (!hasLow)
        return;
    normal = new QRadioButton(tr("Normal Quality"), this);
    lowButton = new QRadioButton(tr("Low Quality"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(normal);
    group->addButton(lowButton);
    (this->low ? lowButton : normal)->setChecked(true);
    layout->addWidget(normal);
    layout->addWidget(lowButton);
    // One button is enough to listen to: the two exclude each other, so picking normal switches
    // this one off and emits false. Connecting after the first setChecked keeps the starting
    // choice from emitting.
    connect(lowButton, &QRadioButton::toggled, this, [this](bool on) {
        this->low = on;
        emit QualityChanged(on);
    });
}

WDialog* WDownloadAll::Ask(QWidget* parent, std::shared_ptr<const DownloadPlan> plan, DownloadPlan::Listed listed,
                           bool low, std::function<void(bool)> confirmed)
{
    auto* body = new WDownloadAll(plan->Title(), plan->HasLow(), low);
    auto* dialog = new WDialog(parent);
    dialog->SetTitle(tr("Download All"));
    dialog->SetWidget(body);
    dialog->AddButton(tr("Cancel"), nullptr);
    dialog->AddButton(tr("Download All"), [body, confirmed] { confirmed(body->Low()); });
    // Takes the button added last, so the confirm button has to be the final AddButton before this
    // line.
    QPushButton* add = dialog->Buttons().constLast();
    // The captured shared pointer keeps the plan alive for later changes of quality, after Ask has
    // returned.
    const auto show = [plan, listed, body, add] {
        const DownloadPlan::Result result = plan->For(body->Low(), listed);
        body->Show(result);
        add->setEnabled(result.Addable());
    };
    connect(body, &WDownloadAll::QualityChanged, dialog, show);
    // No toggle has happened yet, so the first figures and the button's state are set by hand.
    show();
    dialog->open();
    return dialog;
}

// The order of the checks matters: free is tested before it is dereferenced for the message about
// room.
QString WDownloadAll::Refusal(const DownloadPlan::Result& result)
{
    // A course never opened has no content yet, and so no media items.
    if (result.entries.isEmpty() && result.complete + result.listed + result.unsized == 0)
        return tr("No Media.");
    // Items exist here, but none is left to add, for example 3 complete and 2 already listed.
    if (result.entries.isEmpty())
        return tr("Nothing To Download.");
    if (!result.free)
        return tr("Drive Missing.");
    if (!result.Fits())
        return tr("Drive Short %1 %2.").arg(SizeText::Of(result.lacking), SizeText::Of(*result.free));
    return QString();
}

void WDownloadAll::Show(const DownloadPlan::Result& result)
{
    QStringList lines;
    // The label shows rich text, so a title such as "A < B" must be escaped to appear as written.
    if (!title.isEmpty())
        lines << QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped());
    if (!result.entries.isEmpty())
        lines << tr("Download All Files %1 %2.").arg(result.entries.size()).arg(SizeText::Of(result.lacking));
    if (result.complete + result.listed > 0)
        lines << tr("Download All Passed %1.").arg(result.complete + result.listed);
    if (result.free)
        lines << tr("Drive Free %1.").arg(SizeText::Of(*result.free));
    const QString refusal = Refusal(result);
    // With nothing to add the refusal is the plain answer; with entries it is a warning below the
    // figures, in the alert colour.
    if (result.entries.isEmpty())
        lines << refusal;
    else if (!refusal.isEmpty())
        lines << QStringLiteral("<span style='color: %1'>%2</span>").arg(QLatin1String(Theme::ColorAlert), refusal);
    // The title may be written in the other direction; the lines follow the interface's.
    text->setText(RowText::Block(lines.join(QStringLiteral("<br>")), RowText::LeftToRight()));
}
