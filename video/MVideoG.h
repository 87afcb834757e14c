#pragma once

#include "video/MVideo.h"

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <memory>

// The surface used when GPU rendering is on. Frames come as planar YUV with
// half-size chroma; the three planes are uploaded untouched as luminance
// textures and the fragment shader turns them into RGB, so the CPU does no
// pixel work at all. A frame stored turned (it says so, see DisplayTurns) is
// turned upright by where the quad's corners take their texture from.
// No Q_OBJECT: the class has no signals or slots, and moc would insist on
// the QObject base being listed first.
class MVideoG : public MVideo, public QOpenGLWidget, protected QOpenGLFunctions {
public:
    explicit MVideoG(QWidget* parent = nullptr);
    ~MVideoG() override;

    void Place(const QPoint& position, const QSize& size) override;

    // The fragment shader's source for a context of that kind; OpenGL ES
    // needs a float precision, chosen by the vquality setting (1..3).
    static QString FragmentSource(bool openGLES, int quality);

protected:
    void Reveal(bool shown) override;
    void Redraw() override;
    void initializeGL() override;
    void paintGL() override;

private:
    void BuildProgram();
    void FeedQuad();
    void CreateTextures();
    bool Drawable() const;
    void Upload(int plane, int width, int height);
    // Points the quad's corners at the frame's texture so that it shows upright.
    void FeedTextureCorners(int quarterTurns);

    // Read once, on the GUI thread, when the surface is made: the player
    // area makes a new surface whenever vquality changes.
    const int quality;
    std::unique_ptr<QOpenGLShaderProgram> program;
    GLuint textures[3] = {0, 0, 0};  // Y, U, V on texture units 0, 1, 2
};
