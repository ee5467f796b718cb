#pragma once
// The digest of what the modelling system receives from a case: the values and texts that the
// include-file writers (planning/Include*.cpp) read, under the same conditions, each as the
// files hold it. Two cases whose input folders would be the same give the same digest, and a
// change of the folder changes it; a value no writer reads (the constraint pages that are not
// passed on, curves of unused loads, indicators not chosen, the case's properties) leaves it.
// What a run takes from the program rather than the case (the results path, the analysis's
// indicator selection, weights and targets) is not part of it.

#include "casemodel/CaseModel.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace zeltan {

// The digest (32 bytes) of the model's inputs of m, deterministic across program runs. A case
// the writers could not write whole (a source the configuration lacks, arrays out of step with
// the counts) has one too, of what they could reach. It reads the case once, hashing as it goes,
// and changes nothing; a millisecond or a few for a case at the limits. Take it once per action
// (a run, a save, an open, a showing of the plan) and hand it on.
QByteArray InputsDigest(const CaseModel& m);

// How many digests have been taken since the program started (tests count them per action).
std::uint64_t InputsDigestsTaken();

// A key of the value text of v (15 significant digits, ties to even, "-0" as "0"): two values
// have equal keys exactly when their value texts are equal.
std::uint64_t ValueTextKey(double v);
// ValueTextKey of count values in a row, into out.
void ValueTextKeys(const double* values, std::size_t count, std::uint64_t* out);

}  // namespace zeltan
