// The team server window against a real PostgreSQL server: "Test connection" shows what
// the server answered without holding up the window, and Ok keeps the address.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "archive/server_conf.h"
#include "archive/ui/frmteamserver.h"
#include "support/pg_cluster.h"
#include "support/wait.h"

namespace trellicap::archive {
namespace {

using testing::PgCluster;
using testing::waitUntil;

TEST(TeamServerWindow, TestConnectionSaysWhatTheServerAnswered) {
    if (!PgCluster::unavailableReason().isEmpty()) {
        GTEST_SKIP() << PgCluster::unavailableReason().toStdString();
    }
    PgCluster cluster;
    ASSERT_TRUE(cluster.start()) << cluster.error().toStdString();
    QTemporaryDir folder;
    frmteamserver window(folder.path(), nullptr);
    auto* url = window.findChild<QLineEdit*>(QStringLiteral("txtserverurl"));
    auto* test = window.findChild<QPushButton*>(QStringLiteral("cmdtestconnection"));
    auto* answer = window.findChild<QLabel*>(QStringLiteral("lblserveranswer"));
    ASSERT_TRUE(url && test && answer);

    url->setText(cluster.url());
    test->click();
    // The click returns at once; the answer comes from the worker thread.
    EXPECT_FALSE(test->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return test->isEnabled(); }, 30000));
    EXPECT_TRUE(answer->text().startsWith(QStringLiteral("Connected: PostgreSQL 15")))
        << answer->text().toStdString();
    EXPECT_TRUE(answer->text().contains(cluster.database()));

    // A database the server does not have: its own words come back.
    url->setText(QStringLiteral("postgresql://postgres@127.0.0.1:%1/nosuchdb").arg(cluster.port()));
    test->click();
    ASSERT_TRUE(waitUntil([&] { return test->isEnabled(); }, 30000));
    EXPECT_TRUE(answer->text().contains(QStringLiteral("nosuchdb")))
        << answer->text().toStdString();
    EXPECT_TRUE(answer->text().startsWith(QStringLiteral("Not connected")));

    // The server gone: the network's reason, in one line.
    ASSERT_TRUE(cluster.stopServer());
    url->setText(cluster.url());
    test->click();
    ASSERT_TRUE(waitUntil([&] { return test->isEnabled(); }, 30000));
    EXPECT_TRUE(answer->text().contains(QStringLiteral("refused"), Qt::CaseInsensitive))
        << answer->text().toStdString();
    EXPECT_FALSE(answer->text().contains(QLatin1Char('\n')));
}

TEST(TeamServerWindow, OkKeepsAUsableAddressAndRefusesAPassword) {
    QTemporaryDir folder;
    frmteamserver window(folder.path(), nullptr);
    auto* url = window.findChild<QLineEdit*>(QStringLiteral("txtserverurl"));
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("cmdok"));
    auto* answer = window.findChild<QLabel*>(QStringLiteral("lblserveranswer"));
    ASSERT_TRUE(url && ok && answer);
    window.show();

    url->setText(QStringLiteral("postgresql://anna:secret@office/team"));
    ok->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(answer->text().contains(QStringLiteral("password")));
    EXPECT_TRUE(readServerConf(folder.path()).url.isEmpty());

    url->setText(QStringLiteral("postgresql://anna@office:5432/team"));
    ok->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(readServerConf(folder.path()).url,
              QStringLiteral("postgresql://anna@office:5432/team"));

    // Opened again, it shows the address kept.
    frmteamserver again(folder.path(), nullptr);
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("txtserverurl"))->text(),
              QStringLiteral("postgresql://anna@office:5432/team"));
}

}  // namespace
}  // namespace trellicap::archive
