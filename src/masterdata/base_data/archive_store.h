#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "masterdata/master_context.h"

// The miscellaneous-documents archive of the sales side (`sale_nameh`) and of the purchase side
// (`kharid_nameh`): documents numbered 1, 2, 3 ... without gaps per side and company in
// `hasab_nameh`, with their pictures in `pictures`.
namespace masterdata::base_data {

enum class archive_side { sale, kharid };

struct archive_record {
    int serial = 0;
    QString date = QStringLiteral("    /  /  ");
    QString mozoh, tabag, band, baygan_place;
    QString baygan_date = QStringLiteral("    /  /  ");
    QString attach, nameh;
    // The identity of a loaded document. The archive has no key of its own and a delete renumbers
    // every later document, so a document is known by its contents and, among documents of the
    // same contents, by its place: how many of them stood before it, and how many there were,
    // when it was read. Deletes keep the documents' order, so while its twins are as many as
    // then, it is the same one of them.
    int twins_before = 0, twins = 0;
};

// The search of the archive: only the filled fields take part; texts compare whole values.
struct archive_filter {
    int serial_from = 0, serial_to = 0;
    QString date_from, date_to;  // "    /  /  " or empty: not used
    QString mozoh, tabag, band;
    QString baygan_date_from, baygan_date_to;
    QString baygan_place, attach;
};

class archive_store {
public:
    archive_store(const master_context& ctx, archive_side side) : ctx_(ctx), side_(side) {}

    int kind() const;          // `no_sanad` in `hasab_nameh`: 4 sales, 3 purchase
    int picture_kind() const;  // `no_sanad` in `pictures`: 74 sales, 73 purchase

    std::optional<archive_record> load(int serial);
    int last_serial();   // 0 when the side has no document
    int first_serial();  // 0 when none

    // Saves the record. A new one takes the next serial; an edited one is written in place.
    // Returns the serial saved. The audit row goes with it in one transaction.
    int save(archive_record r, bool adding);
    // Saves an edit of the document loaded as `seen` where that document stands now: under its
    // serial, or under a lower one when another user's delete moved it down meanwhile. Nothing
    // is written, and nothing is returned, when it was deleted or changed by another user since.
    std::optional<int> save_edit(archive_record r, const archive_record& seen);

    // True when the shown (edited) record lies beyond the side's last serial: another user
    // deleted it meanwhile.
    bool vanished(int serial);

    // Deletes the document and its pictures and closes the gap in both numberings, with the
    // audit row, in one transaction.
    void remove(int serial);
    // Deletes the document loaded as `seen` where it stands now (see save_edit); false, with
    // nothing deleted, when it is no longer there.
    bool remove_shown(const archive_record& seen);

    std::vector<archive_record> search(const archive_filter& f);

    // The serial under which the document loaded as `seen` stands now: deletes only move
    // documents down, so it is found at its own serial or below, as it was read, in its place
    // among its twins. Nothing when it was deleted or changed by another user since, or when a
    // document of the same contents was deleted or added since, so that which one is the loaded
    // one is no longer known.
    std::optional<int> where_now(const archive_record& seen);

private:
    // The serials, in order, of the side's documents whose contents are those of `r`.
    std::vector<int> serials_like(const archive_record& r);
    void write(const archive_record& r, bool adding);
    void remove_at(int serial);

    const master_context& ctx_;
    archive_side side_;
};

// Pictures of one archived document, numbered from 1 without gaps. Every change is one
// transaction.
class archive_pictures {
public:
    archive_pictures(const master_context& ctx, archive_side side) : ctx_(ctx), side_(side) {}

    std::optional<QByteArray> picture(int serial, int radif);
    int last_radif(int serial);
    int add(int serial, const QByteArray& image);
    void replace(int serial, int radif, const QByteArray& image);
    void remove(int serial, int radif);

private:
    const master_context& ctx_;
    archive_side side_;
};

}  // namespace masterdata::base_data
