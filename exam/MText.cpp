#include "exam/MText.h"

#include "exam/DocumentImages.h"
#include "exam/SafeDocument.h"

#include <QDesktopServices>
#include <QHash>
#include <QRegularExpression>
#include <QScroller>
#include <QScrollerProperties>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

namespace {
// Room the document margins and the scroll bar take from the viewer's width.
constexpr int pictureInset = 42;
// A picture's natural width, kept in its format once known; -1 when it has none.
constexpr int naturalWidth = QTextFormat::UserProperty;
}  // namespace

MText::MText(QWidget* parent) : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    setLayoutDirection(Qt::RightToLeft);
    // No actions are added, so a right click opens no menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // Links are followed by hand: web links go to the browser, and nothing a
    // text links to is ever loaded into the viewer itself.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &MText::Follow);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QScroller::grabGesture(this, QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(this);
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable));
    scroller->setScrollerProperties(properties);

    bodyFormat.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
    pictureFormat.setTopMargin(5);
    pictureFormat.setBottomMargin(10);
    pictureFormat.setAlignment(Qt::AlignCenter);
}

void MText::Folder(const QDir& pictureFolder)
{
    folder = PictureFolder(pictureFolder);
}

void MText::Show(const QString& title, const QString& html)
{
    pictures.clear();
    QString body = html;
    // A line break right before a picture or a preformatted block would
    // leave an empty line above it.
    body.replace(QRegularExpression(QStringLiteral("<br/?>\\s*<(pre|img)")), QStringLiteral("<\\1"));

    // The document is prepared before any view lays it out, so that no
    // picture is ever looked up under the name the text gave it.
    const QString heading = QStringLiteral("<h2 style='text-align: center;'>") + title.toHtmlEscaped()
                            + QStringLiteral("</h2>");
    QTextDocument* document = NewDocument(heading + body);
    if (!SafeDocument::Tame(document)) {
        // Markup the layout cannot cope with still shows its words.
        const QString words = document->toPlainText();
        delete document;
        document = NewDocument(heading);
        QTextCursor end(document);
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(words);
    }
    LoadPictures(document);
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(bodyFormat);
    SetApartPictures(document);
    pictures = PicturePositions(document);
    // The previous document is a child of the viewer and goes with this.
    setDocument(document);
    show();
    Rescale();
}

QTextDocument* MText::NewDocument(const QString& html)
{
    auto* document = new QTextDocument(this);
    document->setUndoRedoEnabled(false);
    document->setDefaultStyleSheet(QStringLiteral("pre {white-space: normal}"));
    document->setDocumentMargin(20);
    document->setHtml(html);
    return document;
}

// Every picture is read here, once per name, through the picture folder and
// registered with the document under a name of its own; a picture that is
// refused or unreadable keeps no name, so Qt shows its small placeholder and
// never looks for the file itself.
void MText::LoadPictures(QTextDocument* document)
{
    struct Found {
        int position;
        QTextImageFormat format;
    };
    QVector<Found> found;
    DocumentImages::Each(document, [&found](int position, const QTextImageFormat& format) {
        found.append({position, format});
    });
    struct Known {
        QString name;
        int width;
    };
    QHash<QString, Known> known;
    QTextCursor cursor(document);
    // One edit for all: each change on its own costs time in proportion to
    // the document.
    cursor.beginEditBlock();
    for (Found& image : found) {
        const QString name = image.format.name();
        if (!known.contains(name)) {
            const QImage picture = folder.Load(name);
            Known entry{QString(), -1};
            if (!picture.isNull()) {
                entry = {QStringLiteral("picture:%1").arg(known.size()), picture.width()};
                document->addResource(QTextDocument::ImageResource, QUrl(entry.name), picture);
            }
            known.insert(name, entry);
        }
        const Known& entry = known[name];
        image.format.setName(entry.name);
        image.format.setProperty(naturalWidth, entry.width);
        cursor.setPosition(image.position);
        cursor.setPosition(image.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(image.format);
    }
    cursor.endEditBlock();
}

QVector<int> MText::PicturePositions(QTextDocument* document)
{
    QVector<int> positions;
    DocumentImages::Each(document,
                         [&positions](int position, const QTextImageFormat&) { positions.append(position); });
    return positions;
}

// Each run of pictures that follow one another directly gets a centred
// paragraph of its own; what follows the run goes on in a body paragraph.
// Runs are done from the last to the first, so that inserting paragraph
// breaks never moves the pictures still to do.
void MText::SetApartPictures(QTextDocument* document)
{
    const QVector<int> positions = PicturePositions(document);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    int end = positions.size();
    while (end > 0) {
        int start = end - 1;
        while (start > 0 && positions[start - 1] + 1 == positions[start])
            --start;
        cursor.setPosition(positions[end - 1] + 1);
        if (!cursor.atBlockEnd())
            cursor.insertBlock(bodyFormat);
        cursor.setPosition(positions[start]);
        // A run that already starts its paragraph needs no break before it,
        // which would only leave an empty line above the picture.
        if (cursor.atBlockStart())
            cursor.mergeBlockFormat(pictureFormat);
        else
            cursor.insertBlock(pictureFormat);
        end = start;
    }
    cursor.endEditBlock();
}

// Pictures narrower than the viewer keep their own size; wider ones shrink
// with it, keeping their aspect ratio.
void MText::Rescale()
{
    const int limit = qMax(1, width() - pictureInset);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (int position : qAsConst(pictures)) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        QTextImageFormat format = cursor.charFormat().toImageFormat();
        const int natural = format.intProperty(naturalWidth);
        if (natural <= 0 || format.width() == qMin(limit, natural))
            continue;
        format.setProperty(QTextFormat::ImageQuality, 100);
        format.setWidth(qMin(limit, natural));
        format.clearProperty(QTextFormat::ImageHeight);
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
}

void MText::resizeEvent(QResizeEvent* event)
{
    Rescale();
    QTextBrowser::resizeEvent(event);
}

// Asked for pictures the markup names outside <img> (backgrounds) and for
// style sheets it links. A refusal is an empty answer, not a null one: on a
// null answer the document would read the file itself.
QVariant MText::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource) {
        const QImage picture = folder.Load(name.toString());
        if (!picture.isNull())
            return picture;
    }
    return QByteArray("");
}

void MText::Follow(const QUrl& link)
{
    const QString scheme = link.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(link);
    else if (scheme.isEmpty() && link.path().isEmpty() && link.hasFragment())
        scrollToAnchor(link.fragment());
}
