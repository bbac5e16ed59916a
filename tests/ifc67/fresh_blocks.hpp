#pragma once
// Every case of a test program starts from the package's blocks as a new process
// has them: the error block at its load-time values (counter 0), the state block
// and the slope at 0, and the sub-region caches holding a state that no case asks
// for, so that a case's first evaluation is computed and not answered from what
// an earlier case left behind (nor sub-region 3 counted as evaluated).
#include <gtest/gtest.h>

#include "enthalpix/ifc67.h"
#include "ifc67/ifc67.hpp"
#include "ifc67/subregions.hpp"

namespace ifc67_test {

class FreshBlocks : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    // In range of each sub-region, and reported nowhere: the counter is reset after.
    const double p1 = 1.2345678, t1 = 123.45678, p2 = 0.012345678, t2 = 456.78912, v3 = 0.0023456789,
                 t3 = 367.89123;
    comt1(&p1, &t1);
    comt2(&p2, &t2);
    comt3(&v3, &t3);
    ifc67::s3_evaluated = false;  // no sub-region 3 state yet, as at load
    // A report below the maximum of errors, printed nowhere, re-arms the stop
    // records that an earlier case may have had written.
    pwserr = pws_err_block{6, 0, 1000000, 0, 0};
    const int32_t code = ifc67::kErrT;
    const double x = 0.0, y = 0.0;
    pwser("", &code, &x, &y, 0);
    pwserr = pws_err_block{6, 1000000, 1000000, 0, 0};
    for (double& c : pws_cu) c = 0.0;
    pws_nt = 0.0;
  }
};

inline const bool fresh_blocks_registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshBlocks);
  return true;
}();

}  // namespace ifc67_test
