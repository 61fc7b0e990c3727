// Paging through a warehouse document's pictures, on both back-ends: the first when the tab is
// chosen, next stops at the last, previous stops at the first, other kinds and documents apart.

#include <QBuffer>
#include <QImage>

#include "../masterdata/masterdata_fixture.h"
#include "stock/warehouse_document_pictures.h"
#include "test_db.h"

using documents::slip_kind;

namespace {

QByteArray png(int width) {
    QImage image(width, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class warehouse_pictures_test : public test_db::backend_test {};

TEST_P(warehouse_pictures_test, pictures_page_forward_and_back_within_their_document) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("pictures")});
    for (int radif = 1; radif <= 3; ++radif)
        c.exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (1, 5, 8, ?, ?)"),
               {radif, png(radif)});
    c.exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (1, 5, 9, 4, ?)"),
           {png(9)});

    stock::warehouse_picture_pager pages;
    auto width = [](const std::optional<QByteArray>& b) {
        return b ? QImage::fromData(*b).width() : -1;  // -1: the picture shown stays
    };
    EXPECT_EQ(width(pages.open(c, 1, slip_kind::receipt, 5)), 1);
    EXPECT_EQ(width(pages.open(c, 1, slip_kind::receipt, 5)), -1);  // already read: nothing changes
    EXPECT_EQ(width(pages.previous(c, 1, slip_kind::receipt)), -1);
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(width(pages.next(c, 1, slip_kind::receipt)));
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 3, 3}));
    EXPECT_EQ(width(pages.previous(c, 1, slip_kind::receipt)), 2);

    // The issue of the same serial has its own pictures; a document without any empties the
    // control, and next then shows nothing.
    stock::warehouse_picture_pager issue;
    EXPECT_EQ(width(issue.open(c, 1, slip_kind::issue, 5)), 9);
    stock::warehouse_picture_pager none;
    const auto empty = none.open(c, 1, slip_kind::receipt, 6);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(none.next(c, 1, slip_kind::receipt));
    EXPECT_EQ(none.number(), 0);
}

ZAVLIN_BOTH_BACKENDS(warehouse_pictures_test);

}  // namespace
