// A voice note recorded and played back through the real sound path: a private sound server
// plays a generated 440 Hz tone into a sink that discards what it plays, and offers what that
// sink hears as the computer's only input. The recorder takes a note from that input, the saved
// WAV file holds the tone, and the note plays to its end, in the recorder and as a stored note.

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "office/details/note_dialogs.h"

namespace {

// Runs the event loop until `done` holds or `ms` have passed.
bool wait_for(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The 16-bit samples of a PCM WAV file's first channel, with the file's rate; empty when the
// file is not such a file.
struct wav_samples {
    int rate = 0;
    std::vector<int> first_channel;
};

wav_samples read_wav(const QByteArray& b) {
    wav_samples out;
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return out;
    int channels = 0, bits = 0;
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(b.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 16 <= b.size()) {
            channels = qFromLittleEndian<quint16>(b.constData() + body + 2);
            out.rate = int(qFromLittleEndian<quint32>(b.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(b.constData() + body + 14);
        } else if (id == "data" && channels > 0 && bits == 16) {
            const qsizetype end = std::min<qsizetype>(b.size(), body + qsizetype(size));
            for (qsizetype p = body; p + 2 * channels <= end; p += 2 * channels)
                out.first_channel.push_back(qFromLittleEndian<qint16>(b.constData() + p));
            return out;
        }
        at = body + size + (size & 1);
    }
    return {};
}

class voice_note_test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (server.isEmpty()) return;
        folder_ = std::make_unique<QTemporaryDir>();
        const QDir dir(folder_->path());
        dir.mkpath(QStringLiteral("run"));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        socket_ = dir.filePath(QStringLiteral("native"));
        process_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        process_->setProcessEnvironment(env);
        // Its log goes to a file: a pipe nobody reads would fill and stall the server.
        log_ = dir.filePath(QStringLiteral("server.log"));
        process_->setStandardOutputFile(QProcess::nullDevice());
        process_->setStandardErrorFile(QProcess::nullDevice());
        process_->start(server, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
                                 QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                                 QStringLiteral("-F"), QStringLiteral("/dev/null"),
                                 QStringLiteral("--log-target=file:") + log_,
                                 QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket_,
                                 QStringLiteral("--load=module-null-sink sink_name=silent"),
                                 QStringLiteral("--load=module-sine sink=silent frequency=440"),
                                 QStringLiteral("--load=module-remap-source source_name=tone master=silent.monitor")});
        if (!process_->waitForStarted(5000) || !wait_for([] { return QFileInfo::exists(socket_); }, 10000)) {
            QFile log(log_);
            if (log.open(QIODevice::ReadOnly)) failure_ = QString::fromLocal8Bit(log.readAll());
            return;
        }
        // The server takes a moment before its input carries sound: read it until it does.
        const QString reader = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (!reader.isEmpty()) {
            QProcess probe;
            probe.start(reader, {QStringLiteral("-s"), QStringLiteral("unix:") + socket_, QStringLiteral("-d"),
                                 QStringLiteral("tone"), QStringLiteral("--raw")});
            qint64 heard = 0;
            wait_for(
                [&] {
                    heard += probe.readAllStandardOutput().size();
                    return heard > 44100;
                },
                15000);
            probe.kill();
            probe.waitForFinished(2000);
        }
        // Every sound the program opens from here on goes through this server.
        qputenv("PULSE_SERVER", ("unix:" + socket_).toLocal8Bit());
    }

    static void TearDownTestSuite() {
        if (process_) {
            process_->terminate();
            if (!process_->waitForFinished(5000)) process_->kill();
            process_->waitForFinished(2000);
        }
        process_.reset();
        folder_.reset();
    }

    void SetUp() override {
        if (!process_) GTEST_SKIP() << "no sound server program on this computer";
        ASSERT_EQ(process_->state(), QProcess::Running) << failure_.toStdString();
        ASSERT_TRUE(QFileInfo::exists(socket_)) << failure_.toStdString();
        saved_session_ = current_session();
        current_session().program_folder = notes_.path();
        said_ = std::make_unique<scripted_prompts>();
    }

    void TearDown() override {
        said_.reset();
        if (process_) current_session() = saved_session_;
    }

    static inline std::unique_ptr<QTemporaryDir> folder_;
    static inline std::unique_ptr<QProcess> process_;
    static inline QString socket_, log_, failure_;
    QTemporaryDir notes_;
    session_state saved_session_;
    std::unique_ptr<scripted_prompts> said_;
};

TEST_F(voice_note_test, a_note_recorded_from_the_input_holds_its_tone_and_plays_to_its_end) {
    ASSERT_FALSE(QMediaDevices::audioInputs().isEmpty());
    ASSERT_FALSE(QMediaDevices::audioOutputs().isEmpty());

    office::voice_recorder recorder;
    auto* record = recorder.findChild<QPushButton*>(QStringLiteral("record"));
    auto* stop = recorder.findChild<QPushButton*>(QStringLiteral("stopp"));
    auto* play = recorder.findChild<QPushButton*>(QStringLiteral("play"));
    auto* save = recorder.findChild<QPushButton*>(QStringLiteral("save"));
    ASSERT_TRUE(record && stop && play && save);
    recorder.show();
    record->click();
    EXPECT_TRUE(said_->notices.isEmpty()) << said_->notices.join(QStringLiteral(" | ")).toStdString();
    // The take is the one WAV file of the notes folder; it grows as the input delivers sound.
    const QString folder = QDir(notes_.path()).filePath(QStringLiteral("automation"));
    auto the_take = [&] {
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files);
        return files.size() == 1 ? QDir(folder).filePath(files[0]) : QString();
    };
    // The input takes a while to start on a fresh server, longer on a loaded machine: the take runs
    // until its file holds a second and a half of sound (44,100 frames of four bytes a second).
    qint64 held = 0;
    EXPECT_TRUE(wait_for(
        [&] {
            const QString take = the_take();
            held = take.isEmpty() ? 0 : QFileInfo(take).size();
            return held >= 44 + 44100 * 4 * 3 / 2;
        },
        60000))
        << "the take held " << held << " bytes in " << folder.toStdString();
    stop->click();
    EXPECT_TRUE(play->isEnabled());
    EXPECT_TRUE(save->isEnabled());

    // Stopping finishes the file: a WAV file whose data chunk holds every sample written.
    const QString take = the_take();
    ASSERT_FALSE(take.isEmpty()) << "no take in " << folder.toStdString();
    QByteArray bytes;
    {
        QFile f(take);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    const wav_samples wav = read_wav(bytes);
    ASSERT_EQ(wav.rate, 44100) << "no finished WAV file: " << bytes.left(44).toHex().toStdString();
    EXPECT_EQ(qsizetype(44 + 4 * wav.first_channel.size()), bytes.size());
    const double seconds = double(wav.first_channel.size()) / wav.rate;
    EXPECT_GE(seconds, 1.5);
    EXPECT_LT(seconds, 10.0);

    // The tone, not silence: loud enough, and crossing zero about 880 times a second.
    double energy = 0;
    int crossings = 0;
    for (size_t i = 0; i < wav.first_channel.size(); ++i) {
        energy += double(wav.first_channel[i]) * wav.first_channel[i];
        if (i > 0 && (wav.first_channel[i - 1] < 0) != (wav.first_channel[i] < 0)) ++crossings;
    }
    EXPECT_GT(std::sqrt(energy / double(wav.first_channel.size())), 300.0);
    EXPECT_NEAR(crossings / seconds / 2.0, 440.0, 40.0);

    // Played back inside the recorder, then saved and played as a stored note.
    play->click();
    auto* player = recorder.findChild<QMediaPlayer*>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(wait_for([&] { return player->mediaStatus() == QMediaPlayer::EndOfMedia; }, 30000))
        << "status " << int(player->mediaStatus()) << ": " << player->errorString().toStdString();
    EXPECT_EQ(player->error(), QMediaPlayer::NoError);

    save->click();
    EXPECT_EQ(recorder.result(), take);
    QFile f(take);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    office::play_voice(f.readAll());
    QMediaPlayer* stored = nullptr;
    for (QMediaPlayer* p : QCoreApplication::instance()->findChildren<QMediaPlayer*>(Qt::FindDirectChildrenOnly))
        stored = p;
    ASSERT_NE(stored, nullptr);
    qint64 reached = 0;
    EXPECT_TRUE(wait_for(
        [&] {
            reached = std::max(reached, stored->position());
            return stored->mediaStatus() == QMediaPlayer::EndOfMedia;
        },
        15000))
        << "status " << int(stored->mediaStatus()) << ": " << stored->errorString().toStdString();
    EXPECT_EQ(stored->error(), QMediaPlayer::NoError);
    EXPECT_TRUE(said_->notices.isEmpty()) << said_->notices.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
