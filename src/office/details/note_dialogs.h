#pragma once

// The notes an answer can carry: the recorder `wav` (one spoken note from the default sound
// input, kept as a WAV file), the pad `sign` (a note drawn with the mouse, kept as a bitmap) and
// the viewer `sign_view`; and the playing of a stored voice note. The recorded and drawn files
// lie in the folder `automation` of the program folder under a number that no file there has.

#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QString>

class QAudioOutput;
class QAudioSource;
class QFile;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QPushButton;

namespace office {

// The folder of the recorded and drawn notes, made when missing.
QString notes_folder();
// A path in `folder` named by a number from 0 to 999 with `extension` that names no file there.
QString unused_note_path(const QString& folder, const QString& extension);

class voice_recorder : public QDialog {
    Q_OBJECT
public:
    // `earlier`: the take this form saved before (deleted when a new one is saved).
    explicit voice_recorder(const QString& earlier = {}, QWidget* parent = nullptr);
    ~voice_recorder() override;
    // The saved file after "ذخيره و خروج"; empty after "خروج".
    QString result() const { return result_; }

private:
    void start();
    void stop();
    void play();
    void save();
    // Ends the take being recorded: the input stops and the file is finished as a WAV file.
    void finish_take();
    void set_status(const char* text);
    // The button of the last action stands out; the other two take the usual colour.
    void highlight(QPushButton* lit);

    QString earlier_, take_, result_;
    QLineEdit* status_;
    QPushButton *record_, *stop_, *play_, *save_, *cancel_;
    // The input writes the take's samples straight into its file behind a WAV header.
    QAudioSource* input_ = nullptr;
    QFile* file_ = nullptr;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
};

// The drawing area of the pad: white, a pen of a colour and a width.
class signature_area : public QWidget {
    Q_OBJECT
public:
    explicit signature_area(QWidget* parent = nullptr);
    void set_picture(const QImage& picture);  // an earlier note to draw over
    void clear();
    void set_pen_colour(const QColor& c) { colour_ = c; }
    void set_pen_width(int w) { width_ = w; }
    const QImage& image() const { return image_; }
    static QSize pad_size() { return {541, 221}; }
    // The pad's pointer: a 32 x 32 pencil whose tip, at (11, 20), is the hot spot.
    static QCursor pencil_cursor();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void line_to(const QPointF& from, const QPointF& to);
    QImage image_;
    QColor colour_ = Qt::black;
    int width_ = 2;
    bool drawing_ = false;
    QPointF current_;
};

class signature_pad : public QDialog {
    Q_OBJECT
public:
    // `earlier`: the note drawn before on the same form (shown, drawn over, replaced on saving).
    explicit signature_pad(const QString& earlier = {}, QWidget* parent = nullptr);
    // The path after a save; the earlier path otherwise.
    QString result() const { return result_; }
    signature_area* area() const { return area_; }
    // Saves the drawing as a new bitmap and deletes the earlier one; false when it cannot be written.
    bool save();

private:
    QString result_;
    signature_area* area_;
};

class sign_view : public QDialog {
    Q_OBJECT
public:
    explicit sign_view(const QByteArray& picture, QWidget* parent = nullptr);
};

// Plays a stored voice note inside the program.
void play_voice(const QByteArray& wav);

}  // namespace office
