// Writes the benchmarks' 10k library into a database file, for the
// benchmarks that start the whole client on a profile holding it:
//     seed_library FILE [PLAYLIST_ID...]
// With playlist ids (as many as the library has playlists, the 10k one
// first), the local copy matches playlists a backend already holds.
#include "bench_fixtures.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Coroutine continuations need an event loop.
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: seed_library FILE [PLAYLIST_ID...]\n");
        return 2;
    }
    const QString path = arguments.takeFirst();
    if (!arguments.isEmpty() && arguments.size() != orvo::bench::libraryPlaylistCount) {
        std::fprintf(stderr, "seed_library: give %d playlist ids or none\n",
                     orvo::bench::libraryPlaylistCount);
        return 2;
    }
    orvo::AppDatabase db(orvo::DatabaseConnection::forFile(path));
    if (arguments.isEmpty())
        orvo::bench::seedLibrary(db);
    else
        orvo::bench::seedLibrary(db, arguments);
    return 0;
}
