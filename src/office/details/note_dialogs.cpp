/*
 * Records a voice note into a WAV file, takes a drawn note that is saved as a BMP, and shows or
 * plays notes handed over as bytes. Both editors write into one folder under a number not yet in
 * use, and both delete the earlier file only once the new one exists. Recording runs from start
 * through stop, which completes the WAV header, to play or save; a take that was not saved is
 * deleted with its dialog. The pad collects its strokes in an image, so that repainting and saving
 * work from the same pixels.
 */
#include "office/details/note_dialogs.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QBuffer>
#include <QCursor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrl>
#include <QVBoxLayout>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <utility>

#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/named_controls.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Shared by the three dialogs through paint_background, so a change here recolours them together.
const QColor form_colour(228, 238, 211);


// A take is 16-bit PCM, two channels at 44,100 samples a second.
constexpr int take_rate = 44100;
constexpr int take_channels = 2;
// Two channels of two bytes make 4 bytes a frame. The 2 stands for 16-bit samples and has to agree
// with the 16 in wav_header and with Int16 in voice_recorder::start.
constexpr int take_bytes_per_frame = take_channels * 2;
// 12 bytes of RIFF head, 24 of format chunk and 8 of data chunk head. The samples start right
// after it, and finish_take subtracts it from the file size to get their length.
constexpr int wav_header_size = 44;

// The header of a PCM WAV file of a take whose samples fill `data_bytes`.
QByteArray wav_header(quint32 data_bytes) {
    QByteArray h(wav_header_size, '\0');
    char* p = h.data();
    // WAV numbers are little-endian whatever the host's byte order, so they are converted on the
    // way in. The writers go through p, which holds only as long as h is not resized.
    auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, p + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, p + at); };
    memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 on top of the samples. One
    // second of sound is 44,100 * 4 = 176,400 bytes, which gives 176,436 here and 176,400 in the
    // data chunk.
    put32(4, 36 + data_bytes);
    memcpy(p + 8, "WAVEfmt ", 8);
    // The format chunk's body is 16 bytes long, and format 1 in the next field is plain PCM.
    put32(16, 16);
    put16(20, 1);
    put16(22, take_channels);
    put32(24, take_rate);
    put32(28, take_rate * take_bytes_per_frame);
    put16(32, take_bytes_per_frame);
    put16(34, 16);
    memcpy(p + 36, "data", 4);
    put32(40, data_bytes);
    return h;
}

void paint_background(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, form_colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

// Falls back to the folder of the executable when the session names no program folder. The
// subfolder is created on demand; the outcome of mkpath is not looked at, so a folder that can't
// be made shows up when the note file is opened or saved.
QString notes_folder() {
    const session_state& s = current_session();
    const QString base = s.program_folder.isEmpty() ? QCoreApplication::applicationDirPath() : s.program_folder;
    QDir dir(base);
    dir.mkpath(QStringLiteral("automation"));
    return dir.filePath(QStringLiteral("automation"));
}

// Draws numbers from 0 to 999 until one has no file: with 12.wav present, a draw of 12 is passed
// over and a draw of 480 gives 480.wav. The extension must bring its own dot. The name is only
// found, not reserved, so the caller has to create the file itself.
QString unused_note_path(const QString& folder, const QString& extension) {
    const QDir dir(folder);
    for (int tries = 0; tries < 5000; ++tries) {
        const QString p = dir.filePath(QString::number(QRandomGenerator::global()->bounded(1000)) + extension);
        if (!QFile::exists(p)) return p;
    }
    // All thousand numbers taken: the first free one past them.
    for (int n = 1000;; ++n) {
        const QString p = dir.filePath(QString::number(n) + extension);
        if (!QFile::exists(p)) return p;
    }
}

// --- the recorder

voice_recorder::voice_recorder(const QString& earlier, QWidget* parent) : QDialog(parent), earlier_(earlier) {
    setObjectName(QStringLiteral("wav"));
    set_placement(this, {5});
    setWindowTitle(u("فرم ذخيره صدا"));
    setLayoutDirection(Qt::RightToLeft);
    paint_background(this);
    auto* v = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* fv = new QVBoxLayout(frame);
    auto* panel = new QWidget(frame);
    panel->setObjectName(QStringLiteral("picSignature"));
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto* pv = new QVBoxLayout(panel);
    status_ = new QLineEdit(panel);
    status_->setObjectName(QStringLiteral("Text1"));
    status_->setReadOnly(true);
    status_->setLayoutDirection(Qt::LeftToRight);
    pv->addWidget(status_);
    auto* row = new QHBoxLayout;
    auto button = [this](QWidget* in, const char* name, const char* caption) {
        return widgets::push_button(in, name, u(caption));
    };
    record_ = button(panel, "record", "Record");
    stop_ = button(panel, "stopp", "Stop");
    play_ = button(panel, "play", "Play");
    row->addWidget(record_);
    row->addWidget(stop_);
    row->addWidget(play_);
    pv->addLayout(row);
    fv->addWidget(panel);
    v->addWidget(frame);
    auto* bottom = new QHBoxLayout;
    cancel_ = button(this, "cancel", "خروج");
    save_ = button(this, "save", "ذخيره و خروج");
    bottom->addWidget(save_);
    bottom->addWidget(cancel_);
    bottom->addStretch();
    v->addLayout(bottom);
    // Nothing can be stopped, played or saved before a take has been started; start enables Stop,
    // and stop enables the other two.
    stop_->setEnabled(false);
    play_->setEnabled(false);
    save_->setEnabled(false);

    connect(record_, &QPushButton::clicked, this, [this] { start(); });
    connect(stop_, &QPushButton::clicked, this, [this] { stop(); });
    connect(play_, &QPushButton::clicked, this, [this] { play(); });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // With an empty result the destructor sees the take as unsaved and removes it. The earlier
        // note's file is left alone.
        result_.clear();
        reject();
    });
}

voice_recorder::~voice_recorder() {
    // The take is closed first, because some platforms refuse to delete a file that is still open.
    finish_take();
    if (player_) player_->stop();
    // A take that was not saved is not kept.
    if (!take_.isEmpty() && take_ != result_) QFile::remove(take_);
}

void voice_recorder::set_status(const char* text) {
    status_->setText(QString::fromLatin1(text));
}

// Resets the other two buttons to the dialog's own button colour, so at most one stays lit.
void voice_recorder::highlight(QPushButton* lit) {
    for (QPushButton* b : {record_, stop_, play_}) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, b == lit ? QColor(255, 192, 192) : palette().color(QPalette::Button));
        b->setPalette(p);
    }
}

// Record stays enabled while a take is running, so pressing it again throws that take away and
// begins a new one. The running take must be finished before its file is removed.
void voice_recorder::start() {
    if (player_) player_->stop();
    finish_take();
    // A new take replaces the earlier one of this opening.
    if (!take_.isEmpty()) QFile::remove(take_);
    take_ = unused_note_path(notes_folder(), QStringLiteral(".wav"));
    stop_->setEnabled(true);
    highlight(record_);
    set_status(" Recording ");
    // The samples go to the file as the input delivers them; stopping finishes the header. The
    // file is written unbuffered, so what it holds is what has been recorded so far.
    file_ = new QFile(take_, this);
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    // The tests run in this order so that without an input device no file is created; save then
    // finds none and reports it. The header written here holds a zero length and only reserves the
    // first 44 bytes, so that the samples land behind it.
    if (device.isNull() || !file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file_->write(wav_header(0)) != wav_header_size) {
        set_status(" Recording not possible, please restart your computer... ");
        return;
    }
    QAudioFormat format;
    format.setSampleRate(take_rate);
    format.setChannelCount(take_channels);
    format.setSampleFormat(QAudioFormat::Int16);
    input_ = new QAudioSource(device, format, this);
    connect(input_, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        // finish_take empties input_ before it stops the source, so an intended stop does not pass
        // this test and is not reported as a failure.
        if (state == QAudio::StoppedState && input_ && input_->error() != QAudio::NoError)
            set_status(" Recording not possible, please restart your computer... ");
    });
    input_->start(file_);
    if (input_->error() != QAudio::NoError) set_status(" Recording not possible, please restart your computer... ");
}

// Safe to call at any point, also twice or without a take, since each pointer is emptied as it is
// taken over. The source goes first because it writes into the file; the file can be measured only
// once no more samples arrive.
void voice_recorder::finish_take() {
    if (input_) {
        QAudioSource* input = std::exchange(input_, nullptr);
        input->stop();
        delete input;
    }
    if (file_) {
        QFile* file = std::exchange(file_, nullptr);
        if (file->isOpen()) {
            // Whole frames only: a reader takes the data chunk as a run of them.
            const qint64 data = file->size() - wav_header_size;
            // With 1,003 bytes of samples, 1,003 % 4 = 3 are dropped and 1,000 kept, so the file
            // is cut to 1,044 bytes. A file shorter than its header gives a negative length, which
            // becomes 0.
            const quint32 kept = quint32(std::max<qint64>(0, data - data % take_bytes_per_frame));
            if (data != qint64(kept)) file->resize(wav_header_size + kept);
            file->seek(0);
            file->write(wav_header(kept));
            file->close();
        }
        delete file;
    }
}

// Record is switched off here and not enabled again, so a stopped take can be played, saved or
// dropped, but not recorded anew in the same dialog.
void voice_recorder::stop() {
    stop_->setEnabled(false);
    record_->setEnabled(false);
    play_->setEnabled(true);
    save_->setEnabled(true);
    highlight(stop_);
    set_status(" Stoping ");
    finish_take();
}

void voice_recorder::play() {
    highlight(play_);
    set_status(" Playing ");
    // The player is made on first use and kept for later presses; the dialog owns it and its
    // output. Without an audio output the player would run silently.
    if (!player_) {
        player_ = new QMediaPlayer(this);
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
    }
    player_->setSource(QUrl::fromLocalFile(take_));
    player_->play();
}

void voice_recorder::save() {
    if (take_.isEmpty() || !QFile::exists(take_)) {
        active_prompts().notice(this, u(" امكان ذخيره وجود ندارد ... مشكلي وجود دارد "));
        result_.clear();
        reject();
        return;
    }
    // The earlier note is deleted only now that the new take is known to exist. The comparison
    // matters when the earlier path names a file that was already gone: its number, say 77, may
    // have been drawn again for this take, and the delete would then hit the new recording.
    if (!earlier_.isEmpty() && earlier_ != take_) QFile::remove(earlier_);
    result_ = take_;
    accept();
}

// --- the pad

QCursor signature_area::pencil_cursor() {
    // A 32 x 32 pencil slanting up to the right, its tip the hot spot at (11, 20).
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF tip(11, 20);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(240, 200, 60));
    // The three shapes share edges: this is the shaft, the next one the point that closes on its
    // lower left edge, the last one the end piece on its upper right edge.
    p.drawPolygon(QPolygonF({QPointF(15, 21), QPointF(27, 9), QPointF(23, 5), QPointF(11, 17)}));
    p.setBrush(QColor(240, 210, 160));
    p.drawPolygon(QPolygonF({QPointF(11, 17), QPointF(15, 21), tip}));
    p.setBrush(QColor(230, 120, 140));
    p.drawPolygon(QPolygonF({QPointF(27, 9), QPointF(29, 7), QPointF(25, 3), QPointF(23, 5)}));
    // The painter has to let go of the pixmap before the cursor is built from it.
    p.end();
    return QCursor(pm, int(tip.x()), int(tip.y()));
}

signature_area::signature_area(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picSignature"));
    // The widget is exactly as large as its image, so mouse positions serve as image pixels
    // without conversion.
    setFixedSize(pad_size());
    setCursor(pencil_cursor());
    // Creates the image; without it set_picture and line_to would have nothing to paint on.
    clear();
}

// Painted unscaled from the top left corner over what is there: a larger picture is cut off at the
// edges, a smaller one leaves the rest as it was.
void signature_area::set_picture(const QImage& picture) {
    QPainter p(&image_);
    p.drawImage(0, 0, picture);
    update();
}

void signature_area::clear() {
    image_ = QImage(pad_size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
    update();
}

void signature_area::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

// Draws into the image, not on the screen; update then asks for a repaint that copies it. Equal
// ends are drawn as a point, so a mere click leaves a dot.
void signature_area::line_to(const QPointF& from, const QPointF& to) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour_, width_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (from == to)
        p.drawPoint(from);
    else
        p.drawLine(from, to);
    update();
}

void signature_area::mousePressEvent(QMouseEvent* e) {
    drawing_ = true;
    current_ = e->position();
    line_to(current_, current_);
}

void signature_area::mouseMoveEvent(QMouseEvent* e) {
    if (!drawing_) return;
    const QPointF previous = current_;
    current_ = e->position();
    // Joins each position to the one before, so quick movements still give an unbroken line. A
    // press at (10, 10) and moves to (14, 12) and (20, 12) give a dot and two segments.
    line_to(current_, previous);
}

void signature_area::mouseReleaseEvent(QMouseEvent*) {
    drawing_ = false;
}

// The result starts out as the earlier path, so closing the pad without saving still leaves that
// note in place.
signature_pad::signature_pad(const QString& earlier, QWidget* parent) : QDialog(parent), result_(earlier) {
    setObjectName(QStringLiteral("sign"));
    set_placement(this, {2});
    setWindowTitle(u("ثبت يادداشت"));
    setLayoutDirection(Qt::RightToLeft);
    paint_background(this);
    auto* v = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* fv = new QVBoxLayout(frame);
    area_ = new signature_area(frame);
    fv->addWidget(area_);
    v->addWidget(frame);
    // An earlier note of the same form is shown and drawn over.
    if (!earlier.trimmed().isEmpty() && QFile::exists(earlier.trimmed())) {
        QImage picture;
        // A file that can't be read as a picture leaves the pad white.
        if (picture.load(earlier.trimmed())) area_->set_picture(picture);
    }
    auto* pens = new QFrame(this);
    pens->setObjectName(QStringLiteral("SSFrame2"));
    auto* ph = new QHBoxLayout(pens);
    auto swatch = [pens, ph](const char* name, const QColor& c) {
        auto* b = new QPushButton(pens);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(28, 28);
        b->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
        ph->addWidget(b);
        return b;
    };
    auto width_button = [pens, ph](const char* name, const char* caption) {
        auto* b = widgets::push_button(pens, name, QString::fromLatin1(caption));
        b->setFixedSize(36, 28);
        ph->addWidget(b);
        return b;
    };
    QPushButton* red = swatch("SSCommand1", QColor(255, 0, 0));
    QPushButton* black = swatch("SSCommand2", Qt::black);
    QPushButton* white = swatch("SSCommand3", Qt::white);
    QPushButton* thin = width_button("SSCommand6", "I");
    QPushButton* middle = width_button("SSCommand5", "II");
    QPushButton* thick = width_button("SSCommand4", "III");
    ph->addStretch();
    // The clear button in a frame of its own; it, the save and the close button carry only their
    // pictures (their words in the hint).
    auto* clear_frame = new QFrame(this);
    clear_frame->setObjectName(QStringLiteral("SSFrame3"));
    clear_frame->setFrameShape(QFrame::StyledPanel);
    auto* ch = new QHBoxLayout(clear_frame);
    QPushButton* clear = widgets::list_button(clear_frame, "SSCommand7", {"ImageList1", 7}, QString(), u("پاک نمودن يادداشت"));
    ch->addWidget(clear);
    QPushButton* save_button = widgets::list_button(this, "Command1", {"ok", 1}, QString(), u("ذخيره"));
    QPushButton* close_button = widgets::list_button(this, "Command2", {"ok", 2}, QString(), u("خروج"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pens, 1);
    bottom->addWidget(clear_frame);
    bottom->addWidget(save_button);
    bottom->addWidget(close_button);
    v->addLayout(bottom);

    connect(red, &QPushButton::clicked, this, [this] { area_->set_pen_colour(QColor(255, 0, 0)); });
    connect(black, &QPushButton::clicked, this, [this] { area_->set_pen_colour(Qt::black); });
    // White draws in the pad's own colour, so that strokes erase.
    connect(white, &QPushButton::clicked, this, [this] { area_->set_pen_colour(Qt::white); });
    connect(thin, &QPushButton::clicked, this, [this] { area_->set_pen_width(2); });
    connect(middle, &QPushButton::clicked, this, [this] { area_->set_pen_width(4); });
    connect(thick, &QPushButton::clicked, this, [this] { area_->set_pen_width(6); });
    // Wipes the image only, including an earlier note shown in it; the earlier file stays until a
    // save succeeds.
    connect(clear, &QPushButton::clicked, this, [this] { area_->clear(); });
    connect(save_button, &QPushButton::clicked, this, [this] {
        // After a failed save the dialog stays open, so the drawing is not lost.
        if (save()) accept();
    });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
}

// Writes under a new name first, so a failure leaves both the earlier file and result_ untouched.
// After a success result_ names the new file, and a further save would replace that one in turn.
bool signature_pad::save() {
    const QString path = unused_note_path(notes_folder(), QStringLiteral(".bmp"));
    if (!area_->image().save(path, "BMP")) {
        active_prompts().notice(this, u(" امكان ذخيره وجود ندارد ... مشكلي وجود دارد "));
        return false;
    }
    if (!result_.trimmed().isEmpty() && result_.trimmed() != path) QFile::remove(result_.trimmed());
    result_ = path;
    return true;
}

// --- the viewer

sign_view::sign_view(const QByteArray& picture, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("sign_view"));
    set_placement(this, {2});  // where the pad stands
    setWindowTitle(u("نمايش يادداشت"));
    setLayoutDirection(Qt::RightToLeft);
    paint_background(this);
    auto* v = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* fv = new QVBoxLayout(frame);
    auto* box = new QLabel(frame);
    box->setObjectName(QStringLiteral("picSignature"));
    // The pad's size together with the top left alignment puts the picture where it was drawn,
    // unscaled.
    box->setFixedSize(signature_area::pad_size());
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setAutoFillBackground(true);
    QPalette white = box->palette();
    white.setColor(QPalette::Window, Qt::white);
    box->setPalette(white);
    QImage image;
    // A file that is no picture leaves the box empty.
    if (image.loadFromData(picture)) box->setPixmap(QPixmap::fromImage(image));
    fv->addWidget(box);
    v->addWidget(frame);
}

void play_voice(const QByteArray& wav) {
    // One note plays at a time; the next one replaces it.
    static QPointer<QMediaPlayer> player;
    // The QPointer empties itself when the player is destroyed, so a player already gone is not
    // touched again.
    if (player) player->deleteLater();
    // Owned by the application and not by a dialog, so the note plays on after the form that
    // started it has closed.
    player = new QMediaPlayer(qApp);
    auto* output = new QAudioOutput(player);
    player->setAudioOutput(output);
    // The buffer is the player's child and holds the bytes itself, so they last as long as the
    // playback, even when the caller's array is gone. It must be open for reading before the
    // player gets it.
    auto* buffer = new QBuffer(player);
    buffer->setData(wav);
    buffer->open(QIODevice::ReadOnly);
    // The address is not opened; it only hints at the format of the bytes in the buffer.
    player->setSourceDevice(buffer, QUrl(QStringLiteral("note.wav")));
    player->play();
}

}  // namespace office
