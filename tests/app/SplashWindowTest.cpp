// The splash window: the version label, where its fade-in leaves it, shows its whole text.
#include <QLabel>
#include <QtTest>

#include "app/SplashWindow.h"

using namespace vm;

class SplashWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void VersionTextIsWholeWhereTheFadeInEnds() {
        SplashWindow splash;
        splash.show();
        auto* version = splash.findChild<QLabel*>(QStringLiteral("VersionLabel"));
        QVERIFY(version);
        QVERIFY(version->text().size() > 1);
        const int startLeft = version->x();
        splash.AnimateVersionLabel();
        QVERIFY(version->isVisible());
        QCOMPARE(version->x(), startLeft + 63);  // the fade-in's own movement
        // The label lies inside the window, with its text not cut.
        QVERIFY(splash.rect().contains(version->geometry()));
        const int textWidth = version->fontMetrics().horizontalAdvance(version->text());
        QVERIFY2(textWidth <= version->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 px of text in %2 px")
                                .arg(textWidth)
                                .arg(version->contentsRect().width())));
    }
};

QTEST_MAIN(SplashWindowTest)
#include "SplashWindowTest.moc"
