#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

// The images of a rich text document: every character whose format is an
// image, with its position and format, in document order.
class DocumentImages {
public:
    // Calls visit(int position, const QTextImageFormat& format) for each image.
    template <typename Visit>
    static void Each(const QTextDocument* document, Visit visit)
    {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextFragment piece = fragment.fragment();
                if (piece.isValid() && piece.charFormat().isImageFormat())
                    visit(piece.position(), piece.charFormat().toImageFormat());
            }
        }
    }
};
