/*
 * Writes a workbook with the program's writer, reads it back with the program's reader and
 * compares sheets, row numbers and cells. The same book then serves as raw material for broken
 * input: its bytes are emptied, cut or altered, and each variant has to be refused with a message.
 * Because both ends are the program's own, a mistake shared by writer and reader would not show
 * here.
 */
#include "platform/io/xlsx_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/io/xlsx_writer.h"

namespace {

// Rows and columns passed to the writer count from zero. The first sheet leaves out column 2 and
// row 2 on purpose, and the EXPECT checks let the path be returned even when a step fails, so the
// caller's read then reports the rest.
QString write_book(const QString& path) {
    io::xlsx_writer book(path);
    EXPECT_TRUE(book.add_sheet(QStringLiteral("nagad_bank")));
    book.write_text(0, 0, QStringLiteral("serial"));
    book.write_text(0, 1, QStringLiteral("bank"));
    book.write_text(0, 3, QStringLiteral("first_inventory"));
    book.write_number(1, 0, 1);
    book.write_text(1, 1, QStringLiteral("صندوق مرکزي"));
    book.write_number(1, 3, 2500000);
    book.write_number(3, 0, 2.5);  // a row left out between, a cell with a fraction
    EXPECT_TRUE(book.add_sheet(QStringLiteral("list_desc")));
    book.write_text(0, 0, QStringLiteral("explain"));
    // Passing true keeps the digits as text; as a number the leading zeros of 00012 would be lost.
    book.write_text(1, 0, QStringLiteral("00012"), true);
    // The refused sheet must leave the book usable, since the save that follows is expected to
    // succeed.
    EXPECT_FALSE(book.add_sheet(QStringLiteral("list_desc")));  // a name used twice
    EXPECT_TRUE(book.save()) << book.error().toStdString();
    return path;
}

}  // namespace

TEST(xlsx_reader, reads_every_sheet_with_texts_numbers_and_gaps_as_written) {
    QTemporaryDir dir;
    QString error;
    const auto sheets = io::read_xlsx(write_book(dir.filePath(QStringLiteral("book.xlsx"))), &error);
    ASSERT_TRUE(sheets) << error.toStdString();
    ASSERT_EQ(sheets->size(), 2u);
    const io::xlsx_sheet& banks = sheets->at(0);
    EXPECT_EQ(banks.name, QStringLiteral("nagad_bank"));
    ASSERT_EQ(banks.rows.size(), 3u);
    EXPECT_EQ(banks.rows[0].number, 1);
    // The column left out comes back as an empty string in its place, so first_inventory keeps
    // index 3.
    EXPECT_EQ(banks.rows[0].cells,
              (QStringList{QStringLiteral("serial"), QStringLiteral("bank"), QString(), QStringLiteral("first_inventory")}));
    EXPECT_EQ(banks.rows[1].cells,
              (QStringList{QStringLiteral("1"), QStringLiteral("صندوق مرکزي"), QString(), QStringLiteral("2500000")}));
    // Row numbers count from one and empty rows are not returned: the row written at index 3 is
    // the third entry but carries number 4.
    EXPECT_EQ(banks.rows[2].number, 4);
    EXPECT_EQ(banks.rows[2].cells, QStringList{QStringLiteral("2.5")});
    EXPECT_EQ(sheets->at(1).name, QStringLiteral("list_desc"));
    EXPECT_EQ(sheets->at(1).rows[1].cells, QStringList{QStringLiteral("00012")});
}

TEST(xlsx_reader, refuses_what_is_not_a_sound_workbook) {
    QTemporaryDir dir;
    const QString path = write_book(dir.filePath(QStringLiteral("book.xlsx")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();

    // One byte changed inside the packed first sheet (its local header comes first in the file).
    const QByteArray name("xl/worksheets/sheet1.xml");
    const qsizetype at = whole.indexOf(name);
    // A zip local header has 30 fixed bytes before the name, so the two bytes read next lie inside
    // the file; a name not found, -1, stops here as well.
    ASSERT_GT(at, 30);
    // The length of the extra field is the last fixed entry of the header, two bytes with the low
    // one first.
    const auto extra = qsizetype(uchar(whole[at - 2])) | (qsizetype(uchar(whole[at - 1])) << 8);
    QByteArray flipped = whole;
    // Packed data starts after the name and the extra field. With a 24-byte name and no extra
    // field this is at + 29, the sixth packed byte.
    const qsizetype inside = at + name.size() + extra + 5;
    // XOR with a value other than zero is certain to change the byte, whatever it was.
    flipped[inside] = char(flipped[inside] ^ 0x55);
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"plain text", QByteArray("serial,bank\n1,x\n")},
        {"cut short", whole.left(whole.size() / 2)},
        {"damaged part", flipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QString error;
        EXPECT_FALSE(io::read_xlsx_bytes(c.bytes, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    EXPECT_FALSE(io::read_xlsx(dir.filePath(QStringLiteral("missing.xlsx")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.xlsx")));
}
