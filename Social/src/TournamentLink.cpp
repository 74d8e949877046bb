/*
 * Holds the one process-wide tournament link; setting replaces it whole, reading returns a
 * reference.
 */
#include "Social/TournamentLink.h"

#include <utility>

namespace {
TournamentLink g_link;
}  // namespace

void setTournamentLink(TournamentLink link) { g_link = std::move(link); }

const TournamentLink& tournamentLink() { return g_link; }
