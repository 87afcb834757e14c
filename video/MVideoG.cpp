#include "video/MVideoG.h"

#include "app/config/Config.h"
#include "playback/DisplayTurns.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {
const char* const vertexSource =
    "attribute vec4 vIn;attribute vec2 tIn;varying vec2 tOut;"
    "void main(void) {gl_Position = vIn;tOut = tIn;}";

// The matrix is filled column by column: R = 1.2y + 1.6v,
// G = 1.2y - 0.40u - 0.80v, B = 1.2y + 2.00u.
const char* const fragmentTemplate =
    "%1varying vec2 tOut;uniform sampler2D tY;uniform sampler2D tU;uniform sampler2D tV;"
    "void main(void) {vec3 yuv; vec3 rgb;"
    "yuv.x = texture2D(tY, tOut).r - 0.07;"
    "yuv.y = texture2D(tU, tOut).r - 0.5;"
    "yuv.z = texture2D(tV, tOut).r - 0.5;"
    "rgb = mat3(1.2,\t\t\t1.2,\t\t\t1.2,0,\t\t\t\t-0.40,\t\t2.00,1.6,\t\t\t-0.80,\t\t0) * yuv;"
    "gl_FragColor = vec4(rgb, 1);}";

// A strip covering the viewport: bottom left, bottom right, top left, top
// right. Texture row 0 (the frame's first line) maps to the top edge; each
// further quarter turn clockwise moves every corner's texture point on to
// the next corner.
const GLfloat quadPositions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
const GLfloat quadTexture[4][8] = {
    {0, 1, 1, 1, 0, 0, 1, 0},
    {1, 1, 1, 0, 0, 1, 0, 0},
    {1, 0, 0, 0, 1, 1, 0, 1},
    {0, 0, 0, 1, 1, 0, 1, 1},
};

const char* const samplerNames[] = {"tY", "tU", "tV"};

QString PrecisionName(int quality)
{
    if (quality == 3)
        return QStringLiteral("lowp");
    if (quality == 2)
        return QStringLiteral("mediump");
    return QStringLiteral("highp");
}

// Chroma planes are half the luma size, rounded up as FFmpeg does for odd sizes.
int HalfRoundedUp(int side)
{
    return (side + 1) / 2;
}

// Only 8-bit planar YUV with half-size chroma fits the three textures;
// anything else that GPU rendering lets through leaves the surface cleared
// rather than reading planes that are not there.
bool IsPlanarYuv420(AVPixelFormat format)
{
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(format);
    return description && av_pix_fmt_count_planes(format) == 3
        && !(description->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_HWACCEL))
        && description->comp[0].depth == 8 && description->log2_chroma_w == 1
        && description->log2_chroma_h == 1;
}
}  // namespace

MVideoG::MVideoG(QWidget* parent) : QOpenGLWidget(parent), quality(Config::Get().quality)
{
}

MVideoG::~MVideoG()
{
    // The textures live in a context shared with the window, so they must be
    // deleted explicitly while the widget's context is still current.
    makeCurrent();
    if (program)
        glDeleteTextures(3, textures);
    program.reset();
    doneCurrent();
}

void MVideoG::Place(const QPoint& position, const QSize& size)
{
    setGeometry(QRect(position, size));
}

void MVideoG::Reveal(bool shown)
{
    setVisible(shown);
}

void MVideoG::Redraw()
{
    update();
}

QString MVideoG::FragmentSource(bool openGLES, int quality)
{
    const QString precision =
        openGLES ? QStringLiteral("precision %1 float;").arg(PrecisionName(quality)) : QString();
    return QString::fromLatin1(fragmentTemplate).arg(precision);
}

void MVideoG::initializeGL()
{
    initializeOpenGLFunctions();
    glEnable(GL_DEPTH_TEST);
    BuildProgram();
    FeedQuad();
    CreateTextures();
    glClearColor(0, 0, 0, 0);
}

void MVideoG::BuildProgram()
{
    program = std::make_unique<QOpenGLShaderProgram>();
    program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertexSource);
    program->addShaderFromSourceCode(QOpenGLShader::Fragment,
                                     FragmentSource(context()->isOpenGLES(), quality));
    program->bindAttributeLocation("vIn", 0);
    program->bindAttributeLocation("tIn", 1);
    program->link();
    program->bind();
}

void MVideoG::FeedQuad()
{
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quadPositions);
    FeedTextureCorners(0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
}

void MVideoG::CreateTextures()
{
    // Plane rows are spaced by their line size alone (set per upload), not
    // rounded up to a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(3, textures);
    for (int unit = 0; unit < 3; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        program->setUniformValue(samplerNames[unit], unit);
    }
}

void MVideoG::paintGL()
{
    // The viewport covers the framebuffer, whose device-pixel size Qt rounds
    // from the logical size; the viewport Qt sets itself truncates instead,
    // and at a ratio such as 1.4985 it would be a pixel short each way, the
    // picture shrunk and blurred by a pixel's width.
    const QSize device = size() * devicePixelRatioF();
    glViewport(0, 0, device.width(), device.height());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!Drawable())
        return;
    Upload(0, frame->width, frame->height);
    Upload(1, HalfRoundedUp(frame->width), HalfRoundedUp(frame->height));
    Upload(2, HalfRoundedUp(frame->width), HalfRoundedUp(frame->height));
    FeedTextureCorners(FrameQuarterTurns(frame.get()));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void MVideoG::FeedTextureCorners(int quarterTurns)
{
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, quadTexture[quarterTurns & 3]);
}

bool MVideoG::Drawable() const
{
    return frame && IsPlanarYuv420(AVPixelFormat(frame->format));
}

// The row length tells OpenGL how far apart the plane's rows really are, so
// padded frames are uploaded as they are and show without skew.
void MVideoG::Upload(int plane, int width, int height)
{
    glActiveTexture(GL_TEXTURE0 + plane);
    glBindTexture(GL_TEXTURE_2D, textures[plane]);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, frame->linesize[plane]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 frame->data[plane]);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

