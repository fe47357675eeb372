/*
 * Checks that the platform's taskbar buttons can be set and cleared on a window without running a
 * button's callback, and that the packaged icons decode and contain the small sizes.
 */
#include "core/platform/taskbar_buttons.h"

#include <QImage>
#include <QImageReader>
#include <QWindow>

#include <gtest/gtest.h>

TEST(TaskbarButtons, WithoutAThumbnailToolbarButtonsHaveNoEffect)
{
    auto buttons = orvo::TaskbarButtons::createForPlatform();
    ASSERT_NE(buttons, nullptr);
    bool pressed = false;
    QWindow window;
    buttons->attachWindow(&window);
    buttons->setButtons({{"assets/icons/play.ico", "Lecture", [&] { pressed = true; }}});
    buttons->setButtons({});
    EXPECT_FALSE(pressed);
}

TEST(TaskbarButtons, TheFourIconsArePackagedWithSmallImages)
{
    for (const char *name : {"prev", "play", "pause", "next"}) {
        SCOPED_TRACE(name);
        QImageReader reader(
            QStringLiteral(":/qt/qml/Orvo/assets/icons/%1.ico").arg(QLatin1String(name)));
        // A failed assertion ends the whole test, so the names after an unreadable icon are not
        // checked.
        ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
        EXPECT_EQ(reader.format(), "ico");
        QList<int> widths;
        for (int i = 0; i < reader.imageCount(); ++i) {
            // An .ico file can hold several images; read() decodes the one selected here.
            reader.jumpToImage(i);
            const QImage image = reader.read();
            widths.append(image.width());
            if (image.width() == 16) { // a glyph is drawn
                // One of the two pixels may be fully transparent, but not both.
                EXPECT_GT(image.pixelColor(8, 8).alpha() + image.pixelColor(4, 8).alpha(), 0);
            }
        }
        EXPECT_TRUE(widths.contains(16));
        EXPECT_TRUE(widths.contains(24));
    }
}
