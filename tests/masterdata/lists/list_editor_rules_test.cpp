#include "masterdata/lists/list_editor_rules.h"

#include <gtest/gtest.h>

#include <QSet>

#include "masterdata/lists/list_defaults.h"
#include "masterdata/lists/list_editor_config.h"

using namespace masterdata::lists;

namespace {

const list_editor_config& editor(const char* form) {
    const list_editor_config* c = find_list_editor(QString::fromLatin1(form));
    EXPECT_NE(c, nullptr) << form;
    return *c;
}

std::vector<list_row> rows(std::initializer_list<std::pair<const char*, const char*>> cells) {
    std::vector<list_row> out;
    for (const auto& [t, k] : cells) out.push_back({QString::fromUtf8(t), QString::fromUtf8(k)});
    return out;
}

}  // namespace

TEST(list_editor_config, every_editor_is_one_configuration_of_the_generic_editor) {
    // Thirty-nine editors, each with its own screen name; no two edit the same list.
    EXPECT_EQ(list_editor_configs().size(), 39u);
    QSet<QString> forms;
    QSet<QPair<int, int>> lists;
    for (const list_editor_config& c : list_editor_configs()) {
        EXPECT_FALSE(forms.contains(c.form)) << c.form.toStdString();
        forms.insert(c.form);
        const QPair<int, int> key{c.kind, int(c.table)};
        EXPECT_FALSE(lists.contains(key)) << c.form.toStdString();
        lists.insert(key);
    }
    EXPECT_EQ(list_editor_for_kind(9)->form, QStringLiteral("list_city_file"));
    EXPECT_EQ(list_editor_for_kind(8, list_table::list_desc)->form, QStringLiteral("list_sale_film"));
    EXPECT_EQ(list_editor_for_kind(8)->form, QStringLiteral("list_artabat_file"));
}

struct duplicate_case {
    const char* form;
    std::vector<list_row> rows;
    QString message;  // empty: accepted
};

TEST(list_editor_rules, duplicate_test_per_list_kind) {
    const QString one = duplicate_text_message();
    const QString name2 = duplicate_name_message();
    const QString code2 = duplicate_code_message();
    const std::vector<duplicate_case> cases{
        // One-column lists: a non-empty text standing twice; blanks around it make it another text.
        {"list_faliat_file", rows({{"a", ""}, {"b", ""}, {"a", ""}}), one},
        {"list_faliat_file", rows({{"a", ""}, {" a", ""}, {"", ""}, {"", ""}}), {}},
        // City list: the code counts too; two empty codes pass; the text wins at the same row.
        {"list_city_file", rows({{"x", "1"}, {"y", "1"}}), code2},
        {"list_city_file", rows({{"x", ""}, {"y", ""}}), {}},
        {"list_city_file", rows({{"x", "1"}, {"x", "1"}}), name2},
        // Earlier repeat decides: row 0's code repeats at row 1, before its text repeats at row 2.
        {"list_city_file", rows({{"x", "1"}, {"y", "1"}, {"x", "2"}}), code2},
        // Item lists: the code wins a tie; the class list trims codes, the sub-group list does not.
        {"list_tabag_part", rows({{"x", "01"}, {"x", "01"}}), code2},
        {"list_tabag_part", rows({{"x", "01"}, {"y", " 01 "}}), code2},
        {"list_group1_part", rows({{"x", "01"}, {"y", " 01 "}}), {}},
        {"list_group1_part", rows({{"x", "01"}, {"x", "02"}}), name2},
        // Units: the repeated value ends the message; the name is looked at before the number.
        {"list_unit_part", rows({{"عدد", "1627"}, {"کارتن", "1627"}}),
         unit_duplicate_code_message(QStringLiteral("1627"))},
        {"list_unit_part", rows({{"a", "1"}, {"b", "2"}, {"a", "1"}}),
         unit_duplicate_name_message(QStringLiteral("a"))},
        {"list_unit_part2", rows({{"a", ""}, {"b", ""}}), {}},
    };
    for (const duplicate_case& t : cases) {
        std::vector<list_row> r = t.rows;
        EXPECT_EQ(check_duplicates(editor(t.form), r), t.message) << t.form << " row count " << t.rows.size();
    }
}

TEST(list_editor_rules, class_list_shows_its_codes_trimmed_after_the_test) {
    std::vector<list_row> r = rows({{"x", " 7 "}});
    check_duplicates(editor("list_tabag_part"), r);
    EXPECT_EQ(r[0].code, QStringLiteral("7"));
    std::vector<list_row> s = rows({{"x", " 7 "}});
    check_duplicates(editor("list_group2_part"), s);
    EXPECT_EQ(s[0].code, QStringLiteral(" 7 "));
}

TEST(list_editor_rules, saved_entries_follow_each_lists_numbering) {
    const std::vector<list_row> grid = rows({{" a ", " 12 "}, {"  ", "9"}, {"b", ""}});
    struct expect {
        const char* form;
        QStringList radif;
        QStringList number;
    };
    const std::vector<expect> cases{
        {"list_city_file", {"0", "2"}, {"12", ""}},   // position from 0, blank row leaves a gap
        {"list_tabag_projeh", {"1", "3"}, {"", ""}},  // position from 1
        {"list_tabag_file", {"1", "1"}, {"", ""}},    // fixed 1
        {"list_country", {"0", "0"}, {"", ""}},       // fixed 0
        {"list_group_part", {"12", ""}, {"", ""}},    // own code, trimmed; no code stays empty
        {"list_sale_film", {"0", "2"}, {"", ""}},     // description lists: position from 0
    };
    for (const expect& e : cases) {
        const std::vector<list_entry> out = entries_to_save(editor(e.form), grid);
        ASSERT_EQ(out.size(), 2u) << e.form;
        EXPECT_EQ(out[0].explain, QStringLiteral("a")) << e.form;
        EXPECT_EQ(out[1].explain, QStringLiteral("b")) << e.form;
        EXPECT_EQ((QStringList{out[0].radif, out[1].radif}), e.radif) << e.form;
        EXPECT_EQ((QStringList{out[0].number, out[1].number}), e.number) << e.form;
    }
}

TEST(list_editor_rules, opening_order_per_list) {
    const std::vector<list_entry> stored{{"b", "9", "2"}, {"a", "10", "10"}, {"c", "0", "10"}};
    struct expect {
        const char* form;
        QStringList texts;
    };
    const std::vector<expect> cases{
        {"list_faliat_file", {"a", "b", "c"}},  // by text
        {"list_city_file", {"a", "c", "b"}},    // by code as text ("10" before "2"), then text
        {"list_sale_price", {"c", "a", "b"}},   // by radif as text ("10" before "9")
        {"list_tabag_taf", {"b", "a", "c"}},    // as returned
    };
    for (const expect& e : cases) {
        std::vector<list_entry> v = stored;
        sort_for_opening(editor(e.form), v);
        QStringList got;
        for (const list_entry& x : v) got << x.explain;
        EXPECT_EQ(got, e.texts) << e.form;
    }
}

TEST(list_editor_rules, zero_fill_of_own_codes) {
    std::vector<list_row> r = rows({{"a", "7"}, {"b", "12345"}, {"c", ""}, {"d", " 12 "}});
    zero_fill(r, 4);
    EXPECT_EQ(r[0].code, QStringLiteral("0007"));
    EXPECT_EQ(r[1].code, QStringLiteral("12345"));
    EXPECT_EQ(r[2].code, QStringLiteral("0000"));
    EXPECT_EQ(r[3].code, QStringLiteral("0012"));
    std::vector<list_row> w0 = rows({{"a", " 7 "}});
    zero_fill(w0, 0);
    EXPECT_EQ(w0[0].code, QStringLiteral("7"));
    EXPECT_EQ(code_pattern(3), QStringLiteral("###"));
    EXPECT_TRUE(code_pattern(0).isEmpty());
}

TEST(list_defaults, official_units_and_currencies) {
    const auto& tax = taxpayer_units();
    ASSERT_EQ(tax.size(), 60u);
    EXPECT_EQ(tax.front().name, QStringLiteral("لنگه"));
    EXPECT_EQ(tax.front().number, QStringLiteral("1611"));
    EXPECT_EQ(tax[21].name, QStringLiteral("تن"));
    EXPECT_EQ(tax[21].number, QStringLiteral("169"));
    EXPECT_EQ(tax.back().number, QStringLiteral("16113"));
    const auto trade = trade_units();
    ASSERT_EQ(trade.size(), 59u);
    for (const unit_row& u : trade) EXPECT_NE(u.name, QStringLiteral("تن"));
    EXPECT_EQ(trade[21].name, QStringLiteral("حلقه"));
    // The default lists pass the editors' own duplicate tests.
    for (const char* form : {"list_unit_part", "list_unit_part2", "list_dollar"}) {
        std::vector<list_row> d = default_rows(editor(form));
        EXPECT_FALSE(d.empty());
        EXPECT_TRUE(check_duplicates(editor(form), d).isEmpty()) << form;
    }
    EXPECT_EQ(default_currencies().size(), 9);
    EXPECT_EQ(default_natures(1).size(), 15);
    EXPECT_EQ(default_natures(2).size(), 12);
}
