#include "app/orvo_ui.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_typography.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Registered on a worker at start-up, the embedded typeface (when the build
// has it) is the application's font once the interface is prepared.
TEST(AppFonts, RegisteredAheadTheyBecomeTheApplicationFont)
{
    orvo::AppFonts::startLoading();
    QQmlEngine engine;
    orvo::prepareOrvoUi(engine);
    const QString family = orvo::AppFonts::family();
    if (!QDir(":/fonts").entryList().isEmpty())
        EXPECT_EQ(family, "Inter");
    EXPECT_EQ(QGuiApplication::font().family(), family);
    EXPECT_EQ(QGuiApplication::font().pixelSize(), 14);
}

// Every style of the type scale: a one-line text is exactly size × line
// height tall, in the style's weight and letter spacing.
TEST(AppText, OneLineIsSizeTimesLineHeightInTheStylesWeightAndSpacing)
{
    QQmlEngine engine;
    orvo::prepareOrvoUi(engine);
    // Line height is a factor of the pixel size, so displayLarge is 57 × 1.12 = 63.84 px tall and
    // bodyMedium 14 × 1.43 = 20.02 px.
    const struct {
        const char *style;
        int size;
        int weight;
        qreal letterSpacing;
        qreal lineHeight;
    } cases[] = {
        {"displayLarge", 57, 700, -0.25, 1.12}, {"displayMedium", 45, 700, 0, 1.16},
        {"displaySmall", 36, 700, 0, 1.22},     {"headlineLarge", 32, 600, 0, 1.25},
        {"headlineMedium", 28, 600, 0, 1.29},   {"headlineSmall", 24, 600, 0, 1.33},
        {"titleLarge", 22, 600, 0, 1.27},       {"titleMedium", 16, 500, 0.15, 1.5},
        {"titleSmall", 14, 500, 0.1, 1.43},     {"bodyLarge", 16, 400, 0.5, 1.5},
        {"bodyMedium", 14, 400, 0.25, 1.43},    {"bodySmall", 12, 400, 0.4, 1.33},
        {"labelLarge", 14, 500, 0.1, 1.43},     {"labelMedium", 12, 500, 0.5, 1.33},
        {"labelSmall", 11, 500, 0.5, 1.45},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        QQmlComponent component(&engine);
        // The text has an accented capital and letters that reach below the baseline, so a line
        // that grew to fit its glyphs would show in the height.
        component.setData(QByteArray("import Orvo\nAppText { text: \"Ágy\"; textStyle: "
                                     "AppTypography.") +
                              c.style + "() }",
                          QUrl("qrc:/test/AppText.qml"));
        // Declared after the engine and the component, so the item is destroyed before both. If
        // creation fails the pointer is null, and the assertion below prints the component's
        // errors.
        std::unique_ptr<QObject> object(component.create());
        auto *text = qobject_cast<QQuickItem *>(object.get());
        ASSERT_NE(text, nullptr) << component.errorString().toStdString();
        EXPECT_NEAR(text->height(), c.size * c.lineHeight, 0.5);
        // The implicit height is what layouts and parent items go by, so it has to agree with the
        // actual height. The half pixel allows for rounding in the text layout.
        EXPECT_NEAR(text->implicitHeight(), c.size * c.lineHeight, 0.5);
        const QFont font = text->property("font").value<QFont>();
        EXPECT_EQ(font.pixelSize(), c.size);
        EXPECT_EQ(font.weight(), c.weight);
        // Fonts keep spacing in 1/64 px.
        EXPECT_NEAR(font.letterSpacing(), c.letterSpacing, 1.0 / 64);
        // The same number would mean a percentage under the other spacing type, so the type is
        // checked along with the value.
        EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
    }
}

// Two lines take twice the line height: the scale holds for wrapped text.
TEST(AppText, WrappedLinesKeepTheLineHeight)
{
    QQmlEngine engine;
    orvo::prepareOrvoUi(engine);
    QQmlComponent component(&engine);
    component.setData("import Orvo\nAppText { text: \"one\\ntwo\"; textStyle: "
                      "AppTypography.bodyMedium() }",
                      QUrl("qrc:/test/AppText.qml"));
    std::unique_ptr<QObject> object(component.create());
    auto *text = qobject_cast<QQuickItem *>(object.get());
    ASSERT_NE(text, nullptr) << component.errorString().toStdString();
    // Two lines of 20.02 px make 40.04 px; extra space between the lines, or a first line of
    // another height, would break this.
    EXPECT_NEAR(text->height(), 2 * 14 * 1.43, 0.5);
}

// A text field's hint is in the body-medium style, in the hint colour, and
// only while the field is empty.
TEST(AppTextField, HintInBodyMediumWhileEmpty)
{
    QQmlEngine engine;
    orvo::prepareOrvoUi(engine);
    QQmlComponent component(&engine);
    component.setData("import Orvo\nAppTextField { hint: \"Search tracks\" }",
                      QUrl("qrc:/test/AppTextField.qml"));
    std::unique_ptr<QObject> object(component.create());
    auto *field = qobject_cast<QQuickItem *>(object.get());
    ASSERT_NE(field, nullptr) << component.errorString().toStdString();
    auto *hint = field->findChild<QQuickItem *>("textFieldHint");
    ASSERT_NE(hint, nullptr);
    // isVisible also takes the parents into account, so this holds only if the field itself is
    // visible.
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->property("text").toString(), "Search tracks");
    const QFont font = hint->property("font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 14);
    EXPECT_EQ(font.weight(), 400);
    EXPECT_EQ(hint->property("color").value<QColor>(), QColor(0xFF666680));
    // Setting the property stands for typing. The hint has to react at once, as no event loop runs
    // before the next check.
    field->setProperty("text", "abba");
    EXPECT_FALSE(hint->isVisible());
}

} // namespace
