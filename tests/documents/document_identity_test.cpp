#include "documents/document_identity.h"

#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "platform/db/connection.h"
#include "test_db.h"

// The identity of a stored document: its stamp follows every stored value of its header and
// lines, its content every value but those a renumbering moves (the serial, and the printed
// number that follows it), and neither depends on the order the lines are stored in.

namespace {

// A kind of two small tables of its own: the header's printed number follows the serial.
const documents::document_kind& probe_kind() {
    static const documents::document_kind k = [] {
        documents::document_kind d;
        d.name = QStringLiteral("identity_probe");
        d.header_table = QStringLiteral("probe_head");
        d.lines_table = QStringLiteral("probe_line");
        d.references = {
            {QStringLiteral("probe_head"), QStringLiteral("serial"), {}, documents::serial_reference::on_delete::remove,
             false, QStringLiteral("company"), QStringLiteral("factor")},
            {QStringLiteral("probe_line"), QStringLiteral("serial"), {}, documents::serial_reference::on_delete::remove},
        };
        return d;
    }();
    return k;
}

class document_identity_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        c.exec(QStringLiteral("CREATE TABLE probe_head (company INTEGER, serial INTEGER, factor VARCHAR(20), "
                              "note VARCHAR(20))"));
        c.exec(QStringLiteral("CREATE TABLE probe_line (company INTEGER, serial INTEGER, radif INTEGER, "
                              "part VARCHAR(20), note VARCHAR(20))"));
    }

    // Document `serial` of company 1 with printed number `factor`, header note `note` and the
    // lines (radif, part) in the order given; a null note when `note` is empty.
    void store(qint64 serial, const QString& factor, const QString& note,
               const std::vector<std::pair<int, QString>>& lines) {
        db::connection& c = conn();
        c.exec(QStringLiteral("INSERT INTO probe_head (company, serial, factor, note) VALUES (1, ?, ?, ?)"),
               {serial, factor, note.isEmpty() ? QVariant() : QVariant(note)});
        for (const auto& [radif, part] : lines)
            c.exec(QStringLiteral("INSERT INTO probe_line (company, serial, radif, part, note) VALUES (1, ?, ?, ?, ?)"),
                   {serial, radif, part, QStringLiteral("n")});
    }

    documents::document_identity identity(qint64 serial) {
        return documents::read_document_identity(conn(), probe_kind(), 1, serial);
    }
};

struct identity_case {
    const char* what;
    // The second document (serial 2) beside the first (serial 1, number "1", note "a", lines
    // 1 x and 2 y).
    QString factor, note;
    std::vector<std::pair<int, QString>> lines;
    bool same_content;
};

// Each second document against the first: the stamps always differ (the serial is stored), the
// contents only when a value other than the serial and its number differs.
TEST_P(document_identity_test, the_content_leaves_out_only_what_a_renumbering_moves) {
    const std::vector<identity_case> cases = {
        {"moved down: serial and number differ", "2", "a", {{1, "x"}, {2, "y"}}, true},
        {"lines stored in another order", "2", "a", {{2, "y"}, {1, "x"}}, true},
        {"a number not following the serial", "17", "a", {{1, "x"}, {2, "y"}}, true},
        {"another header note", "2", "b", {{1, "x"}, {2, "y"}}, false},
        {"no header note (null)", "2", "", {{1, "x"}, {2, "y"}}, false},
        {"a line's item differs", "2", "a", {{1, "x"}, {2, "z"}}, false},
        {"a line fewer", "2", "a", {{1, "x"}}, false},
        {"values moved between columns of a line", "2", "a", {{1, "y"}, {2, "x"}}, false},
    };
    store(1, QStringLiteral("1"), QStringLiteral("a"), {{1, QStringLiteral("x")}, {2, QStringLiteral("y")}});
    const documents::document_identity first = identity(1);
    ASSERT_TRUE(first.stored());
    for (const identity_case& k : cases) {
        conn().exec(QStringLiteral("DELETE FROM probe_head WHERE serial = 2"));
        conn().exec(QStringLiteral("DELETE FROM probe_line WHERE serial = 2"));
        store(2, k.factor, k.note, k.lines);
        const documents::document_identity second = identity(2);
        EXPECT_TRUE(second.stored()) << k.what;
        EXPECT_NE(second.stamp, first.stamp) << k.what;
        EXPECT_EQ(second.content == first.content, k.same_content) << k.what;
    }
}

// The stamp of one stored document is the same however often it is read, whatever order its
// lines come in, and changes with any value of its header or lines.
TEST_P(document_identity_test, the_stamp_follows_every_stored_value) {
    store(1, QStringLiteral("1"), QStringLiteral("a"), {{1, QStringLiteral("x")}, {2, QStringLiteral("y")}});
    const documents::document_identity before = identity(1);
    EXPECT_EQ(identity(1), before);
    conn().exec(QStringLiteral("DELETE FROM probe_line WHERE serial = 1"));
    for (const auto& [radif, part] : std::vector<std::pair<int, QString>>{{2, "y"}, {1, "x"}})
        conn().exec(QStringLiteral("INSERT INTO probe_line (company, serial, radif, part, note) VALUES (1, 1, ?, ?, 'n')"),
                    {radif, part});
    EXPECT_EQ(identity(1), before);
    QByteArray last = before.stamp;
    for (const char* change : {"UPDATE probe_head SET factor = '9' WHERE serial = 1",
                               "UPDATE probe_line SET note = 'm' WHERE serial = 1 AND radif = 2",
                               "UPDATE probe_head SET note = NULL WHERE serial = 1"}) {
        conn().exec(QString::fromLatin1(change));
        const QByteArray now = identity(1).stamp;
        EXPECT_NE(now, last) << change;
        last = now;
    }
    EXPECT_FALSE(identity(3).stored());
}

ZAVLIN_BOTH_BACKENDS(document_identity_test);

}  // namespace
