#include "platform/widgets/button_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using widgets::list_picture;
using widgets::picture;

QImage image_of(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(32, 32), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// How much is drawn in the right and in the left half of a picture.
std::pair<int, int> ink_right_left(const QImage& img) {
    int right = 0, left = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 128) (x >= img.width() / 2 ? right : left)++;
    return {right, left};
}

TEST(image_lists, every_place_of_the_table_is_taken_once_and_shows_a_picture) {
    QSet<QString> seen;
    for (const widgets::listed_picture& e : widgets::image_lists()) {
        const QString at = QStringLiteral("%1 %2").arg(QLatin1String(e.list)).arg(e.number);
        EXPECT_FALSE(seen.contains(at)) << at.toStdString();
        seen.insert(at);
        EXPECT_GT(e.number, 0) << at.toStdString();
        const QImage img = image_of(widgets::list_icon({e.list, e.number}));
        ASSERT_FALSE(img.isNull()) << at.toStdString();
        const auto [right, left] = ink_right_left(img);
        EXPECT_GT(right + left, 40) << at.toStdString() << " is (almost) empty";
    }
}

// The meanings the screens give the numbered pictures, each with a picture of its own: a use
// drawn like another (a copied drawing) would leave the user guessing.
TEST(image_lists, the_numbered_pictures_show_what_the_screens_use_them_for) {
    struct row {
        list_picture at;
        picture shows;
    };
    const row rows[] = {
        {{"MAIN_IMAGELIST", 1}, picture::first},       {{"MAIN_IMAGELIST", 2}, picture::next},
        {{"MAIN_IMAGELIST", 3}, picture::previous},    {{"MAIN_IMAGELIST", 4}, picture::last},
        {{"MAIN_IMAGELIST", 5}, picture::erase},       {{"MAIN_IMAGELIST", 6}, picture::take_back},
        {{"MAIN_IMAGELIST", 7}, picture::save},        {{"MAIN_IMAGELIST", 8}, picture::append},
        {{"MAIN_IMAGELIST", 16}, picture::save},       {{"ok", 1}, picture::confirm},
        {{"ok", 2}, picture::cancel},                  {{"main_icon", 15}, picture::help},
        {{"main_icon", 11}, picture::print},           {{"ImageList1", 2}, picture::final_document},
        {{"ImageList1", 3}, picture::open_document},   {{"ImageList1", 4}, picture::delete_row},
        {{"ImageList1", 5}, picture::insert_row},      {{"ImageList1", 6}, picture::calculate},
        {{"ImageList1", 7}, picture::clear},           {{"ImageList1", 12}, picture::sales_document},
        {{"ImageList1", 13}, picture::purchase_document}, {{"ImageList1", 14}, picture::person},
        {{"ImageList1", 16}, picture::item},           {{"ImageList1", 17}, picture::request},
        {{"ImageList1", 18}, picture::cardex},         {{"ImageList1", 19}, picture::treasury_document},
        {{"ImageList1", 21}, picture::save},           {{"ImageList1", 35}, picture::search},
        {{"ImageList1", 37}, picture::chart},          {{"scanner", 1}, picture::folder},
        {{"nagad", 5}, picture::locked},               {{"nagad", 6}, picture::unlocked},
        {{"record", 1}, picture::record_voice},        {{"record", 5}, picture::signature},
        {{"record", 6}, picture::show_signature},      {{"ImageList1", 30}, picture::recipients},
        {{"automation", 3}, picture::letter_in},       {{"automation", 4}, picture::letter_out},
        {{"automation", 5}, picture::letter_internal}, {{"automation", 6}, picture::archive},
        {{"automation", 7}, picture::workflow},        {{"automation", 8}, picture::email},
        {{"automation", 9}, picture::fax},             {{"automation", 11}, picture::letter_draft},
    };
    for (const row& r : rows) {
        const widgets::listed_picture* e = widgets::find_listed(r.at);
        ASSERT_NE(e, nullptr) << r.at.list << " " << r.at.number;
        EXPECT_EQ(e->shows, r.shows) << r.at.list << " " << r.at.number;
    }
    EXPECT_TRUE(widgets::find_listed({"MAIN_IMAGELIST", 16})->faded);
    EXPECT_EQ(widgets::find_listed({"ImageList1", 99}), nullptr);
    EXPECT_EQ(widgets::find_listed({"no_such_list", 1}), nullptr);

    std::map<std::string, int> drawn;  // a picture's pixels, by the use that has them
    QSet<int> uses;
    for (const widgets::listed_picture& e : widgets::image_lists()) {
        if (e.faded || uses.contains(int(e.shows))) continue;
        uses.insert(int(e.shows));
        const QImage img = image_of(widgets::picture_of(e.shows));
        const std::string key(reinterpret_cast<const char*>(img.constBits()), size_t(img.sizeInBytes()));
        EXPECT_EQ(drawn.count(key), 0u) << e.list << " " << e.number << " looks like another use";
        drawn[key] = e.number;
    }
}

// The records run from right to left: the first and previous arrows point right, the next and
// last ones left; each pair is one picture mirrored.
TEST(image_lists, the_navigation_arrows_point_the_way_the_records_run) {
    // Near its top edge an arrow has ink only at its base, the end away from the tip; the
    // first and last arrows' bars (at their tips) are left out.
    auto base_at_left = [](int number) {
        const QImage img = image_of(widgets::list_icon({"MAIN_IMAGELIST", number}));
        int sum = 0, count = 0;
        for (int x = 8; x < 24; ++x)
            if (qAlpha(img.pixel(x, 9)) > 128) {
                sum += x;
                ++count;
            }
        EXPECT_GT(count, 0) << number;
        return count > 0 && sum / count < 16;
    };
    EXPECT_TRUE(base_at_left(1));   // first: points right
    EXPECT_TRUE(base_at_left(3));   // previous: points right
    EXPECT_FALSE(base_at_left(2));  // next: points left
    EXPECT_FALSE(base_at_left(4));  // last: points left
    // Mirrored, up to the smoothing of the edges.
    auto mirrors = [](int a, int b) {
        const QImage one = image_of(widgets::list_icon({"MAIN_IMAGELIST", a})).mirrored(true, false);
        const QImage other = image_of(widgets::list_icon({"MAIN_IMAGELIST", b}));
        int off = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x)
                if (std::abs(qAlpha(one.pixel(x, y)) - qAlpha(other.pixel(x, y))) > 96) ++off;
        return off < one.width() * one.height() / 50;
    };
    EXPECT_TRUE(mirrors(1, 4));
    EXPECT_TRUE(mirrors(3, 2));
    EXPECT_FALSE(mirrors(1, 3));
}

TEST(image_lists, a_button_shows_its_numbered_picture_and_its_second_look_when_disabled) {
    QPushButton b(QStringLiteral("محاسبه"));
    widgets::show_list_picture(&b, {"ImageList1", 6});
    EXPECT_EQ(image_of(b.icon()), image_of(widgets::list_icon({"ImageList1", 6})));
    EXPECT_EQ(b.text(), QStringLiteral("محاسبه"));
    EXPECT_EQ(widgets::shown_list_picture(&b).list, QStringLiteral("ImageList1"));
    EXPECT_EQ(widgets::shown_list_picture(&b).number, 6);

    QPushButton first;
    widgets::show_list_picture(&first, {"MAIN_IMAGELIST", 1}, {"MAIN_IMAGELIST", 10});
    EXPECT_EQ(image_of(first.icon()), image_of(widgets::list_icon({"MAIN_IMAGELIST", 1})));
    EXPECT_EQ(image_of(first.icon(), QIcon::Disabled), image_of(widgets::list_icon({"MAIN_IMAGELIST", 10})));
    EXPECT_NE(image_of(first.icon(), QIcon::Disabled), image_of(first.icon()));

    // A number the lists do not hold leaves the button without a picture, but tells which it was.
    widgets::show_list_picture(&b, {"ImageList1", 99});
    EXPECT_TRUE(b.icon().isNull());
    EXPECT_EQ(widgets::shown_list_picture(&b).number, 99);
}

TEST(image_lists, a_button_has_a_tip_only_where_it_is_given_one) {
    QWidget parent;
    QPushButton* ok = widgets::list_button(&parent, "ok", {"ok", 1}, QString(), QStringLiteral("تاييد"));
    EXPECT_EQ(ok->objectName(), QStringLiteral("ok"));
    EXPECT_TRUE(ok->text().isEmpty());
    EXPECT_EQ(ok->toolTip(), QStringLiteral("تاييد"));
    EXPECT_EQ(ok->accessibleName(), QStringLiteral("تاييد"));
    EXPECT_EQ(image_of(ok->icon()), image_of(widgets::picture_of(picture::confirm)));
    QPushButton* old = widgets::picture_button(&parent, "anseraf", picture::cancel, QString(), QStringLiteral("انصراف"));
    EXPECT_EQ(old->accessibleName(), QStringLiteral("انصراف"));
    // A caption is not repeated as a tip, and a picture alone given no words has none.
    for (QPushButton* bare : {widgets::list_button(&parent, "m_calc", {"ImageList1", 6}, QStringLiteral("محاسبه")),
                              widgets::picture_button(&parent, "mzoom", picture::zoom, QStringLiteral("بزرگ نمايي")),
                              widgets::list_button(&parent, "Command2", {"ok", 2}, QString())}) {
        EXPECT_TRUE(bare->toolTip().isEmpty()) << bare->objectName().toStdString();
    }

    QLabel* l = widgets::list_label(&parent, "Image1", {"tasvir", 44}, 48);
    EXPECT_EQ(l->objectName(), QStringLiteral("Image1"));
    EXPECT_EQ(l->pixmap().size(), QSize(48, 48));
}

}  // namespace
