/*
 * Splits a finished backup file into one to ten pieces, each behind its own header, and checks or
 * rejoins such a set. write_stripes hashes the source, writes temporary files, has read_stripes
 * check them and only then renames them to their targets. read_stripes expects the files in the
 * order of their index and compares set id, offsets, lengths and checksums. Each failure leaves as
 * a db_error thrown by fail.
 */
#include "schema/admin/backup_stripes.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/db/db_error.h"

namespace schema::admin {

namespace {

const QByteArray magic = QByteArrayLiteral("ZAVLINBAK1");
// read_header accepts this one number only, so any change to the header's fields needs a new
// value.
constexpr quint32 format_version = 1;
// Data is moved in blocks of at most 4 MiB, so memory use does not grow with the size of the
// backup.
constexpr qint64 chunk = 4 * 1024 * 1024;

// index counts from 1, and offset is where the piece begins in the joined stream. set and
// stream_sha are the same in all files of a set; the other fields belong to the one piece.
struct stripe_header {
    stripe_set_info set;
    quint16 index = 0;
    qint64 offset = 0;
    qint64 length = 0;
    QByteArray piece_sha;
    QByteArray stream_sha;
};

[[noreturn]] void fail(const QString& message, const QString& native = {}) {
    throw db::db_error(message, native);
}

QString file_label(const QString& path) {
    return QFileInfo(path).fileName();
}

// The order and integer widths of the fields are the file format: read_header must read exactly
// the same sequence. The stream version is fixed on both sides, so a newer Qt does not change the
// encoding.
QByteArray header_bytes(const stripe_header& h) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    // Written raw, without the length that QDataStream puts before a QByteArray, so the file
    // begins with these very bytes.
    s.writeRawData(magic.constData(), int(magic.size()));
    s << format_version << h.set.set_id << h.index << quint16(h.set.count) << h.set.backend << h.set.compressed
      << h.set.database << h.set.created << h.set.total_size << h.offset << h.length << h.piece_sha << h.stream_sha;
    return out;
}

// Reads the header; the file is left positioned at the first byte of its piece.
stripe_header read_header(QFile& f) {
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_0);
    QByteArray m(magic.size(), '\0');
    // Tested before anything else is decoded, so that a foreign file gets its own message and its
    // bytes are not taken for field lengths.
    if (s.readRawData(m.data(), int(m.size())) != magic.size() || m != magic)
        fail(QStringLiteral(" فايل %1 فايل پشتيبان اين نرم افزار نيست ").arg(file_label(f.fileName())));
    stripe_header h;
    quint32 version = 0;
    quint16 count = 0;
    s >> version;
    // The version comes before the remaining fields, because their layout can only be relied on
    // once it matches.
    if (version != format_version)
        fail(QStringLiteral(" نسخه فايل پشتيبان %1 شناخته نشده است ").arg(file_label(f.fileName())));
    s >> h.set.set_id >> h.index >> count >> h.set.backend >> h.set.compressed >> h.set.database >> h.set.created >>
        h.set.total_size >> h.offset >> h.length >> h.piece_sha >> h.stream_sha;
    h.set.count = count;
    // The status catches a header that ends too early. Negative numbers are refused because length
    // and offset steer the checks and the copying in read_stripes.
    if (s.status() != QDataStream::Ok || h.length < 0 || h.offset < 0)
        fail(QStringLiteral(" سرآيند فايل پشتيبان %1 خراب است ").arg(file_label(f.fileName())));
    return h;
}

}  // namespace

// info comes by value with the descriptive fields filled in by the caller; size, count and set id
// are set here, and the completed copy is returned.
stripe_set_info write_stripes(const QString& source, const QStringList& targets, stripe_set_info info, bool overwrite,
                              const byte_progress& progress, const byte_progress& check_progress) {
    if (targets.isEmpty() || targets.size() > 10) fail(QStringLiteral(" تعداد قطعه بايد بين 1 و 10 باشد "));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) fail(QStringLiteral(" فايل موقت پشتيبان خوانده نشد "), in.errorString());
    const qint64 total = in.size();

    // All targets are looked at before the long work begins, so an existing file stops the backup
    // at once.
    if (!overwrite)
        for (const QString& t : targets)
            if (QFileInfo::exists(t)) fail(QStringLiteral(" فايل %1 در مسير مشخص شده وجود دارد ").arg(file_label(t)));

    info.total_size = total;
    info.count = int(targets.size());
    info.set_id.resize(16);
    // A fresh random id for each run lets read_stripes tell apart pieces of two backups that have
    // the same names and sizes.
    for (auto& b : info.set_id) b = char(QRandomGenerator::system()->bounded(256));

    // Every header carries the checksums of its piece and of the whole stream, so one reading
    // pass computes them all before the files are written.
    const int n = int(targets.size());
    const qint64 base = total / n;
    // The last piece takes the remainder: 10 bytes in 3 pieces give 3, 3 and 4. With fewer bytes
    // than pieces the first ones are empty, 2 bytes giving 0, 0 and 2, and the loops simply do not
    // run for them.
    auto piece_length = [&](int i) { return i == n - 1 ? total - base * (n - 1) : base; };
    QCryptographicHash whole(QCryptographicHash::Sha256);
    std::vector<QByteArray> piece_sha;
    for (int i = 0; i < n; ++i) {
        QCryptographicHash piece(QCryptographicHash::Sha256);
        for (qint64 left = piece_length(i); left > 0;) {
            const QByteArray data = in.read(std::min(left, chunk));
            // An empty read before the piece is complete means an error or a source that has
            // become shorter; without this test the loop would never end.
            if (data.isEmpty()) fail(QStringLiteral(" فايل موقت پشتيبان خوانده نشد "), in.errorString());
            piece.addData(data);
            whole.addData(data);
            left -= data.size();
        }
        piece_sha.push_back(piece.result());
    }

    std::vector<std::unique_ptr<QTemporaryFile>> temps;
    qint64 offset = 0, done = 0;
    for (int i = 0; i < n; ++i) {
        const qint64 length = piece_length(i);
        stripe_header h;
        h.set = info;
        h.index = quint16(i + 1);
        h.offset = offset;
        h.length = length;
        h.piece_sha = piece_sha[size_t(i)];
        h.stream_sha = whole.result();

        const QFileInfo target(targets[i]);
        // Created in the target's own folder, so that the later rename stays within one file
        // system; a rename across file systems would fail.
        auto tmp = std::make_unique<QTemporaryFile>(
            target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
        if (!tmp->open())
            fail(QStringLiteral(" فايل پشتيبان در مسير %1 ايجاد نشد ").arg(target.absolutePath()), tmp->errorString());
        const QByteArray head = header_bytes(h);
        if (tmp->write(head) != head.size()) fail(QStringLiteral(" نوشتن فايل پشتيبان انجام نشد "), tmp->errorString());
        // The hashing pass has left the source at its end, so each piece is positioned explicitly.
        in.seek(offset);
        for (qint64 left = length; left > 0;) {
            const QByteArray data = in.read(std::min(left, chunk));
            if (data.isEmpty() || tmp->write(data) != data.size())
                fail(QStringLiteral(" نوشتن فايل پشتيبان انجام نشد "), tmp->errorString());
            left -= data.size();
            // Counted across all pieces, so the progress runs once from 0 to total.
            done += data.size();
            if (progress) progress(done, total);
        }
        if (!tmp->flush()) fail(QStringLiteral(" نوشتن فايل پشتيبان انجام نشد "), tmp->errorString());
        // A QTemporaryFile deletes its file when destroyed. Keeping the objects here holds the
        // files until the renames, and a failure before that removes them without further code.
        temps.push_back(std::move(tmp));
        offset += length;
    }

    // Every file of the set is written: read them back against their checksums while they still
    // have their temporary names, so that a backup that would not read back never replaces the one
    // before.
    QStringList written;
    for (auto& tmp : temps) {
        // Closing writes out what is buffered and keeps the file, so the check reads the complete
        // content.
        tmp->close();
        written << tmp->fileName();
    }
    read_stripes(written, QString(), check_progress);
    // Then give the files their names. Each rename replaces an older file of that name in one
    // step, so the older backup stays whole until its file is replaced. Should one rename fail
    // where no file stood, the files already named are taken back, so no incomplete set is left
    // under the backup's names.
    QStringList named;
    for (int i = 0; i < n; ++i) {
        QTemporaryFile& tmp = *temps[size_t(i)];
        // Has to be noted before the rename, after which a file stands there in any case.
        const bool replaced = QFileInfo::exists(targets[i]);
        // Asked again because a file of that name may have appeared while the pieces were being
        // written.
        if (replaced && !overwrite)
            fail(QStringLiteral(" فايل %1 در مسير مشخص شده وجود دارد ").arg(file_label(targets[i])));
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(tmp.fileName().toStdString()),
                                std::filesystem::path(targets[i].toStdString()), ec);
        if (ec) {
            if (!replaced)
                for (const QString& p : named) QFile::remove(p);
            fail(QStringLiteral(" فايل %1 ايجاد نشد ").arg(file_label(targets[i])), QString::fromStdString(ec.message()));
        }
        // The file now belongs to the backup, so the temporary object must no longer delete
        // anything.
        tmp.setAutoRemove(false);
        named << targets[i];
    }
    return info;
}

// Reads the header only. A result says what the file claims to be, not that its piece is intact or
// that the set is complete.
stripe_set_info read_stripe_header(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral(" فايل %1 وجود ندارد يا خوانده نمي شود ").arg(file_label(path)), f.errorString());
    return read_header(f).set;
}

// The output is written while the checks are still running, so after an exception it may hold
// partial or damaged data. It may be used only once this function has returned.
stripe_set_info read_stripes(const QStringList& paths, const QString& output, const byte_progress& progress) {
    if (paths.isEmpty()) fail(QStringLiteral(" فايل پشتيبان مشخص نشده است "));
    // Without an output file the pieces are only checked.
    QFile out(output);
    const bool keep = !output.isEmpty();
    if (keep && !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral(" فايل موقت بازيابي ايجاد نشد "), out.errorString());

    QCryptographicHash whole(QCryptographicHash::Sha256);
    stripe_set_info first;
    QByteArray stream_sha;
    qint64 expected_offset = 0, done = 0;
    for (int i = 0; i < paths.size(); ++i) {
        QFile f(paths[i]);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral(" فايل %1 وجود ندارد يا خوانده نمي شود ").arg(file_label(paths[i])), f.errorString());
        const stripe_header h = read_header(f);
        // The first file sets the id, the count and the stream checksum that the others are
        // measured against.
        if (i == 0) {
            first = h.set;
            stream_sha = h.stream_sha;
            if (h.set.count != paths.size())
                fail(QStringLiteral(" اين پشتيبان %1 قطعه دارد و %2 فايل داده شده است ")
                         .arg(h.set.count)
                         .arg(paths.size()));
        } else if (h.set.set_id != first.set_id) {
            fail(QStringLiteral(" فايل %1 از اين پشتيبان نيست ").arg(file_label(paths[i])));
        }
        // With pieces of 3, 3 and 4 bytes the third file must carry index 3 and offset 6. This
        // refuses swapped files and the same file given twice.
        if (h.index != i + 1 || h.offset != expected_offset)
            fail(QStringLiteral(" ترتيب فايل %1 در اين پشتيبان درست نيست ").arg(file_label(paths[i])));
        // read_header has stopped at the first byte of the piece, so the rest of the file must be
        // exactly its length; missing and appended bytes are both caught before any data is
        // copied.
        if (f.size() - f.pos() != h.length) fail(QStringLiteral(" فايل %1 ناقص است ").arg(file_label(paths[i])));
        QCryptographicHash piece(QCryptographicHash::Sha256);
        for (qint64 left = h.length; left > 0;) {
            const QByteArray data = f.read(std::min(left, chunk));
            if (data.isEmpty()) fail(QStringLiteral(" فايل %1 ناقص است ").arg(file_label(paths[i])), f.errorString());
            piece.addData(data);
            whole.addData(data);
            if (keep && out.write(data) != data.size())
                fail(QStringLiteral(" نوشتن فايل موقت بازيابي انجام نشد "), out.errorString());
            left -= data.size();
            done += data.size();
            if (progress) progress(done, first.total_size);
        }
        if (piece.result() != h.piece_sha) fail(QStringLiteral(" فايل %1 خراب است ").arg(file_label(paths[i])));
        expected_offset += h.length;
    }
    // Each piece has passed by now; this confirms that together they make up the whole stream that
    // was split.
    if (expected_offset != first.total_size || whole.result() != stream_sha)
        fail(QStringLiteral(" فايلهاي پشتيبان کامل نيستند "));
    // Buffered bytes may reach the disk only here, so a full disk can show up at this point rather
    // than in write.
    if (keep && !out.flush()) fail(QStringLiteral(" نوشتن فايل موقت بازيابي انجام نشد "), out.errorString());
    return first;
}

}  // namespace schema::admin
