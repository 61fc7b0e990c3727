/*
 * Checks the XML rowset format from three sides: a row set written and read back, the literal text
 * of the written file, and a handwritten file in the style of another installation. The round trip
 * alone could pass with a private format, which is why the text and the foreign file are checked
 * too. Column kinds are compared along with the values, since the reader has to work them out from
 * the type attributes in the schema.
 */
#include "platform/io/xml_rowset.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The rows are picked for their edge cases: nulls in three different columns, a text with quote,
// ampersand and angle brackets that needs escaping, a negative real, a time at midnight, and a
// column name with a space. Each call builds a new, equal row set, so tests can compare against it
// freely.
db::row_set persons() {
    return db::row_set(
        {QStringLiteral("serial"), QStringLiteral("person_name"), QStringLiteral("mandeh"),
         QStringLiteral("date time")},
        {{qlonglong(1), QStringLiteral("احمدی علی آقای"), 1250.5, QDateTime(QDate(2024, 3, 1), QTime(10, 5))},
         {qlonglong(2), QStringLiteral("O'Brien & <Co>"), QVariant(), QVariant()},
         {qlonglong(3), QVariant(), -3.0, QDateTime(QDate(2023, 12, 31), QTime(0, 0))}});
}

}  // namespace

TEST(xml_rowset, round_trip_keeps_values_types_and_nulls) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xml"));
    QString error;
    ASSERT_TRUE(io::write_xml_rowset(path, persons(), &error)) << error.toStdString();

    // Filled by the reader with what the schema declares for each column, apart from the rows
    // themselves.
    std::vector<io::xml_column> cols;
    auto back = io::read_xml_rowset(path, &error, &cols);
    ASSERT_TRUE(back) << error.toStdString();
    ASSERT_EQ(back->columns(), persons().columns());
    ASSERT_EQ(back->record_count(), 3);
    EXPECT_EQ(cols[0].type, io::xml_type::int64);
    EXPECT_EQ(cols[1].type, io::xml_type::text);
    // The length counts characters. Both texts in this column have 14, whereas the Persian one
    // takes 26 bytes in UTF-8 and the other grows when its markup characters are escaped.
    EXPECT_EQ(cols[1].max_length, QStringLiteral("احمدی علی آقای").size());
    EXPECT_EQ(back->value_at(0, 1).toString(), QStringLiteral("احمدی علی آقای"));
    EXPECT_EQ(back->value_at(1, 1).toString(), QStringLiteral("O'Brien & <Co>"));
    EXPECT_DOUBLE_EQ(back->value_at(0, 2).toDouble(), 1250.5);
    // A null must come back as null, not as 0 or an empty text; the next line checks the same for
    // a text column.
    EXPECT_TRUE(back->value_at(1, 2).isNull());
    EXPECT_TRUE(back->value_at(2, 1).isNull());
    EXPECT_EQ(back->value_at(0, 3).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 5)));
    // The column kinds the file declares; a real says nothing of the column it came from.
    EXPECT_EQ(back->kinds(), (std::vector<db::column_kind>{db::column_kind::big_integer, db::column_kind::text,
                                                           db::column_kind::unknown, db::column_kind::date_time}));
}

TEST(xml_rowset, file_layout_is_the_persisted_rowset_format) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xml"));
    ASSERT_TRUE(io::write_xml_rowset(path, persons()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is compared as raw text because prefixes, quotes and attribute order matter here,
    // and an XML parser would hide them.
    const QString xml = QString::fromUtf8(f.readAll());
    // The root element has to be the very first thing, with no XML declaration ahead of it.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<xml "))) << xml.left(200).toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("xmlns:s=\"uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("xmlns:rs=\"urn:schemas-microsoft-com:rowset\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("xmlns:z=\"#RowsetSchema\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<s:Schema id=\"RowsetSchema\">")));
    // The rs:number attribute counts columns from one, so person_name at index 1 has number 2. The
    // substitute name checked next counts from zero: "date time" is at index 3 and becomes c3.
    EXPECT_TRUE(xml.contains(QStringLiteral("<s:AttributeType name=\"person_name\" rs:number=\"2\"")));
    // A column name that is no XML name is written as c<n> with its real name beside it.
    EXPECT_TRUE(xml.contains(QStringLiteral("name=\"c3\" rs:name=\"date time\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<rs:data>")));
    // Attributes follow the column order, and the Persian text stands in the file as it is, not as
    // numeric character references.
    EXPECT_TRUE(xml.contains(QStringLiteral("<z:row serial=\"1\" person_name=\"احمدی علی آقای\"")));
}

TEST(xml_rowset, refuses_to_replace_and_reads_peer_files) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xml"));
    ASSERT_TRUE(io::write_xml_rowset(path, persons()));
    QString error;
    // The path already holds the file written above, so the second write has to fail and leave
    // replacing a file to the caller's decision.
    EXPECT_FALSE(io::write_xml_rowset(path, persons(), &error));

    // A file as a peer installation writes it: single quotes, rows also under rs:insert.
    const QString peer = dir.filePath(QStringLiteral("peer.xml"));
    QFile f(peer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The schema pairs types on purpose: price and amount both declare dt:type 'number' and differ
    // in rs:dbtype. Neither row gives every column a value, and the second one also lacks subject.
    f.write(
        QStringLiteral("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
                       "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
                       "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
                       "\txmlns:z='#RowsetSchema'>\n"
                       "<s:Schema id='RowsetSchema'>\n"
                       "\t<s:ElementType name='row' content='eltOnly'>\n"
                       "\t\t<s:AttributeType name='subject' rs:number='1'>\n"
                       "\t\t\t<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='200'/>\n"
                       "\t\t</s:AttributeType>\n"
                       "\t\t<s:AttributeType name='serial' rs:number='2'>\n"
                       "\t\t\t<s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' rs:fixedlength='true'/>\n"
                       "\t\t</s:AttributeType>\n"
                       "\t\t<s:AttributeType name='code' rs:number='3'>\n"
                       "\t\t\t<s:datatype dt:type='i2' dt:maxLength='2' rs:precision='5' rs:fixedlength='true'/>\n"
                       "\t\t</s:AttributeType>\n"
                       "\t\t<s:AttributeType name='price' rs:number='4'>\n"
                       "\t\t\t<s:datatype dt:type='number' rs:dbtype='currency' dt:maxLength='8' rs:precision='19'/>\n"
                       "\t\t</s:AttributeType>\n"
                       "\t\t<s:AttributeType name='amount' rs:number='5'>\n"
                       "\t\t\t<s:datatype dt:type='number' rs:dbtype='numeric' dt:maxLength='19' rs:scale='2'/>\n"
                       "\t\t</s:AttributeType>\n"
                       "\t\t<s:extends type='rs:rowbase'/>\n"
                       "\t</s:ElementType>\n"
                       "</s:Schema>\n"
                       "<rs:data>\n"
                       "\t<z:row subject='سلام' serial='7'/>\n"
                       "\t<rs:insert>\n"
                       "\t\t<z:row serial='8'/>\n"
                       "\t</rs:insert>\n"
                       "</rs:data>\n"
                       "</xml>\n")
            .toUtf8());
    // Closing flushes the text to disk before the reader opens the same path.
    f.close();
    auto rows = io::read_xml_rowset(peer, &error);
    ASSERT_TRUE(rows) << error.toStdString();
    // One row stands directly under rs:data and one inside rs:insert; both count, in file order.
    ASSERT_EQ(rows->record_count(), 2);
    EXPECT_EQ(rows->value_at(0, QStringLiteral("subject")).toString(), QStringLiteral("سلام"));
    EXPECT_EQ(rows->value_at(1, QStringLiteral("serial")).toInt(), 8);
    // An attribute missing from a row means null.
    EXPECT_TRUE(rows->value_at(1, QStringLiteral("subject")).isNull());
    using k = db::column_kind;
    // The kind comes from both type attributes: 'number' with currency is money, 'number' with
    // numeric is decimal, while i2 and int are told apart by dt:type alone.
    EXPECT_EQ(rows->kinds(), (std::vector<k>{k::text, k::integer, k::small_integer, k::money, k::decimal}));
}
