#pragma once
// CLoginPictureStatic: the picture of the logon dialog.
//
// The picture is "Login_256.bmp" on a screen of exactly 8 bits per pixel and
// "Login_many.bmp" on deeper ones, from the program folder; bitmap resource
// IDB_LOGIN when the file is missing or no bitmap, and always on a screen
// of fewer than 8 bits. It is drawn once, centred (a larger picture clipped
// equally on both sides), into an off-screen picture of the control's size,
// which painting copies; the background is never erased around it.
// UI thread only.

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace tw::shell {

class CLoginPictureStatic : public QWidget {
    Q_OBJECT

public:
    // The bits per pixel of the screen the control shows on.
    using ScreenDepth = std::function<int()>;

    // `programFolder` holds the picture files. An empty `screenDepth` asks
    // the control's screen.
    CLoginPictureStatic(QWidget* parent, QString programFolder, ScreenDepth screenDepth = {});

    // Prepares the off-screen picture; does nothing once it exists.
    void BuildPicture();

    // The off-screen picture; null before BuildPicture.
    const QPixmap& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage choosePicture() const;

    QString m_programFolder;
    ScreenDepth m_screenDepth;
    QPixmap m_picture;
};

} // namespace tw::shell
