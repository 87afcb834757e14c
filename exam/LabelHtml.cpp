#include "exam/LabelHtml.h"

#include "exam/DocumentImages.h"
#include "exam/PictureFolder.h"

#include <QBuffer>
#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVector>
#include <algorithm>

namespace {
// A document that reads nothing itself; what its markup asks for while it
// is read (backgrounds, imported style sheets) is noted instead.
class GuardedDocument : public QTextDocument {
public:
    explicit GuardedDocument(const QString& html) { setHtml(html); }

    bool AskedForAny() const { return asked; }

protected:
    QVariant loadResource(int, const QUrl&) override
    {
        asked = true;
        // Empty, not null: on a null answer the document would read the file itself.
        return QByteArray("");
    }

private:
    bool asked = false;
};

bool Inline(const QString& name)
{
    return name.isEmpty() || name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// Nothing was asked for while the markup was read and every picture travels
// inside it (or has no name), so a label showing it reads nothing.
bool SelfContained(const GuardedDocument& document)
{
    bool inlined = true;
    DocumentImages::Each(&document, [&inlined](int, const QTextImageFormat& format) {
        inlined = inlined && Inline(format.name());
    });
    return inlined && !document.AskedForAny();
}

QString DataUrl(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return QString();
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Every picture of the document by its data, read once per name through
// the picture folder; a refused or unreadable one keeps no name.
void InlinePictures(QTextDocument& document, const PictureFolder& folder)
{
    QVector<std::pair<int, QTextImageFormat>> images;
    DocumentImages::Each(&document, [&images](int position, const QTextImageFormat& format) {
        images.append({position, format});
    });
    QHash<QString, QString> urls;
    QTextCursor cursor(&document);
    for (auto& [position, format] : images) {
        const QString name = format.name();
        if (!urls.contains(name))
            urls.insert(name, DataUrl(folder.Load(name)));
        format.setName(urls.value(name));
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}
}  // namespace

QString LabelHtml::Safe(const QString& html, const PictureFolder& folder)
{
    GuardedDocument document(html);
    if (SelfContained(document))
        return html;
    InlinePictures(document, folder);
    // A fragment carries no default font, so the label's own style still applies.
    const QString inlined = QTextDocumentFragment(&document).toHtml();
    if (SelfContained(GuardedDocument(inlined)))
        return inlined;
    return Qt::convertFromPlainText(document.toPlainText());
}
