#include "EncoderTestSupport.h"

namespace tagwright::testing {
namespace {

TEST_P(EncoderCases, Encodes) { ExpectEncodes(GetParam()); }

}  // namespace
}  // namespace tagwright::testing
