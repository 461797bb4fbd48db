// trellicap-cli archive sync / archive verify --server against a PostgreSQL server the test
// starts itself, on an archive filled as the window program keeps it.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

#include "archive/archive_schema.h"
#include "archive_filler.h"
#include "cli_fixture.h"
#include "server_test_support.h"
#include "sqlite_file.h"

namespace trellicap::testing {
namespace {

using archive::test::ArchiveFiller;
using archive::test::SqliteFile;

TEST(CliArchiveServer, SyncSendsOnceVerifyCountsAndAGoneServerIsExitOneWithItsReason) {
    PgCluster cluster;
    TRELLICAP_START_PG_OR_SKIP(cluster);
    SqliteFile laptop;
    ASSERT_TRUE(archive::migrateSchema(laptop.db()).ok);
    ArchiveFiller filler(laptop.db());
    ASSERT_EQ(filler.addRecords(120, QStringLiteral("tft")).size(), 120u);
    ASSERT_EQ(filler.addRecords(30, QStringLiteral("dac")).size(), 30u);

    const QStringList sync = {QStringLiteral("archive"),   QStringLiteral("sync"),
                              QStringLiteral("--archive"), laptop.path(),
                              QStringLiteral("--server"),  cluster.url()};
    const CliRun first = runCli(sync);
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, "sent 150, already there 0\n");
    const CliRun second = runCli(sync);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.out, "sent 0, already there 150\n");

    const CliRun verify = runCli({QStringLiteral("archive"), QStringLiteral("verify"),
                                  QStringLiteral("--server"), cluster.url()});
    EXPECT_EQ(verify.exitCode, 0) << verify.err.toStdString();
    EXPECT_EQ(verify.out, "tft 120\ndac 30\n");

    // The server's search prints what the local search prints, as a table and as JSON.
    for (const QStringList& filter :
         {QStringList{}, QStringList{QStringLiteral("--model"), QStringLiteral("dac")},
          QStringList{QStringLiteral("--slot"), QStringLiteral("7"), QStringLiteral("--json")},
          QStringList{QStringLiteral("--text"), QStringLiteral("OPERATOR 12"),
                      QStringLiteral("--json")}}) {
        const CliRun local = runCli(QStringList{QStringLiteral("archive"), QStringLiteral("search"),
                                                QStringLiteral("--archive"), laptop.path()} +
                                    filter);
        const CliRun remote =
            runCli(QStringList{QStringLiteral("archive"), QStringLiteral("search"),
                               QStringLiteral("--server"), cluster.url()} +
                   filter);
        EXPECT_EQ(local.exitCode, 0) << local.err.toStdString();
        EXPECT_EQ(remote.exitCode, 0) << remote.err.toStdString();
        EXPECT_FALSE(local.out.isEmpty());
        EXPECT_EQ(local.out, remote.out) << filter.join(QLatin1Char(' ')).toStdString();
    }

    // Without --server: the address archive.conf keeps beside the archive.
    ASSERT_EQ(filler.addRecords(5).size(), 5u);
    {
        QFile conf(laptop.folder() + QStringLiteral("/archive.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(("[server]\nurl=" + cluster.url() + "\n").toUtf8());
    }
    const CliRun fromConf = runCli({QStringLiteral("archive"), QStringLiteral("sync"),
                                    QStringLiteral("--archive"), laptop.path()});
    EXPECT_EQ(fromConf.exitCode, 0) << fromConf.err.toStdString();
    EXPECT_EQ(fromConf.out, "sent 5, already there 150\n");

    ASSERT_TRUE(cluster.stopServer());
    for (const QStringList& arguments :
         {sync, QStringList{QStringLiteral("archive"), QStringLiteral("verify"),
                            QStringLiteral("--server"), cluster.url()}}) {
        const CliRun gone = runCli(arguments);
        EXPECT_EQ(gone.exitCode, 1);
        EXPECT_TRUE(gone.out.isEmpty());
        EXPECT_TRUE(gone.err.contains("refused")) << gone.err.toStdString();
        EXPECT_EQ(gone.err.count('\n'), 1) << gone.err.toStdString();
    }

    // A password on the command line is refused before anything is sent.
    const CliRun password =
        runCli({QStringLiteral("archive"), QStringLiteral("sync"), QStringLiteral("--archive"),
                laptop.path(), QStringLiteral("--server"),
                QStringLiteral("postgresql://a:secret@127.0.0.1/x")});
    EXPECT_EQ(password.exitCode, 2);
    EXPECT_TRUE(password.err.contains("password"));
}

}  // namespace
}  // namespace trellicap::testing
