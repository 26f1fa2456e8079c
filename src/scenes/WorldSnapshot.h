// Snapshots for the determinism test and the headless summary: the world as plain text, one
// line per fact, so two runs compare with == and a difference reads as a diff.
//
//   World(): clocks, scene, stage counters and challenge state, the player's level and
//            currencies, then every object depth first (active flag, world position, texts,
//            fill amounts, enemy and boss hit points). Floats print exactly (%.9g).
//   Store(): every stored key with its value, except the tamper-check entries, whose key
//            index is drawn from a source of its own and differs between runs by design.
//   Digest(): a short MD5 of a snapshot, for one summary line.
//   WorldDigest(): Digest(World()), hashed in pieces as the walk writes them.
#pragma once
#include <string>

namespace Snapshot {

std::string World();
std::string Store();
std::string Digest(const std::string& snapshot);
std::string WorldDigest();
// Appends v as printf's %.9g prints it: the snapshot's number format.
void AppendF(std::string& out, double v);

}  // namespace Snapshot
