// The kd-tree and its queue against brute force and hand-made cases.
#include <gtest/gtest.h>

#include <cfloat>
#include <random>
#include <vector>

#include "tabulon/kdtree.hpp"

using namespace kdtree2_module;
using kdtree2_priority_queue_module::priority_queue;

namespace {

// Point sets of two coordinates, column-major.
std::vector<double> random_points(int n, unsigned seed) {
  // The engine and its seed are fixed, so a set is the same on each run. Values lie in [0, 1), two
  // consecutive ones making a point: point i, counted from 1, starts at p[2 * (i - 1)].
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<double> p(2 * n);
  for (double& x : p) x = u(g);
  return p;
}
// x runs fastest, so column i of row j, both from 0, is point j * nx + i + 1. With nx = ny = 4,
// point 6 is i = j = 1, at (1/3, 1/3). nx and ny must be at least 2, since nx - 1 and ny - 1 are
// divisors.
std::vector<double> grid_points(int nx, int ny) {
  std::vector<double> p;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) p.insert(p.end(), {i / double(nx - 1), j / double(ny - 1)});
  return p;
}
// Point i and point i + n / 2 coincide. The copy q is needed because a vector must not be given a
// range of its own elements to insert. An odd n yields n - 1 points.
std::vector<double> duplicated_points(int n) {
  std::vector<double> p = random_points(n / 2, 5);
  std::vector<double> q = p;
  p.insert(p.end(), q.begin(), q.end());
  return p;
}
// With no spread in either coordinate, no split value can separate the points, and a query is
// equally far from all of them.
std::vector<double> equal_points(int n) { return std::vector<double>(2 * n, 0.25); }
// Only y varies, in steps of 0.01, so only the second coordinate offers a useful split.
std::vector<double> collinear_points(int n) {
  std::vector<double> p;
  for (int i = 0; i < n; ++i) p.insert(p.end(), {0.3, i * 0.01});
  return p;
}

void check_tree_invariants(const kd_tree& t) {
  // Point numbers in order start at 1, hence the extra slot. at() throws on a number beyond
  // point_count instead of writing outside the vector.
  std::vector<int> seen(t.point_count + 1, 0);
  for (int o : t.order) seen.at(o) += 1;
  for (int i = 1; i <= t.point_count; ++i) EXPECT_EQ(seen[i], 1) << "point " << i;
  // Row i of the rearranged coordinates must be an exact copy of point order[i]; with order[0] = 7
  // and two dimensions, that is points[12] and points[13].
  for (int i = 0; i < t.point_count; ++i)
    for (int k = 0; k < t.dimension; ++k)
      EXPECT_EQ(t.reordered_points[i * t.dimension + k], t.points[(t.order[i] - 1) * t.dimension + k]);
  // A negative left child marks a leaf, which has no split to check. For an inner node, the two
  // children must divide first..last, both ends inclusive, without gap or overlap.
  for (const kd_node& n : t.nodes) {
    if (n.left < 0) continue;
    EXPECT_LE(n.split_value_left, n.split_value_right + 0.0);
    // The comparison is exact, so the tree has to form the midpoint with equivalent rounding.
    EXPECT_EQ(n.split_value, (n.split_value_left + n.split_value_right) * 0.5);
    EXPECT_EQ(t.nodes[n.left].first, n.first);
    EXPECT_EQ(t.nodes[n.right].last, n.last);
    EXPECT_EQ(t.nodes[n.left].last + 1, t.nodes[n.right].first);
  }
}

}  // namespace

TEST(KdTree, NNearestAgreesWithBruteForceOnEveryPointSet) {
  struct Case {
    const char* name;
    std::vector<double> pts;
  };
  const std::vector<Case> cases = {
      {"random", random_points(1000, 1)},   {"gridded", grid_points(31, 29)},
      {"duplicates", duplicated_points(400)}, {"all equal", equal_points(50)},
      {"collinear", collinear_points(200)},
  };
  std::mt19937 g(7);
  // The range reaches past the unit square, so some queries can fall outside the bounds of the
  // random and gridded sets.
  std::uniform_real_distribution<double> u(-0.1, 1.1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.pts.size() / 2);
    kd_tree t;
    ASSERT_EQ(kdtree2_create(c.pts.data(), 2, n, true, true, t), kd_ok);
    check_tree_invariants(t);
    for (int q = 0; q < 50; ++q) {
      const double qv[2] = {u(g), u(g)};
      // 64 exceeds the 50 points of the "all equal" set, so the search must report found = 50
      // there; ranks beyond found are not compared.
      for (int nn : {1, 8, 17, 64}) {
        std::vector<kd_result> a(nn), b(nn);
        int found = 0;
        ASSERT_EQ(kdtree2_n_nearest(t, qv, nn, a, &found), kd_ok);
        ASSERT_EQ(kdtree2_n_nearest_brute_force(t, qv, nn, b), kd_ok);
        EXPECT_EQ(found, std::min(nn, n));
        // Only distances are compared. Points at equal distance may come back in a different order
        // from the two searches, as with the duplicated and all-equal sets, so their indices can
        // differ.
        for (int k = 0; k < found; ++k) EXPECT_EQ(a[k].dist2, b[k].dist2) << "rank " << k;
        if (found > 1) {
          for (int k = 1; k < found; ++k) EXPECT_LE(a[k - 1].dist2, a[k].dist2);
        }
      }
      // These are squared radii: 0.01 means a radius of 0.1, and 0.0 accepts only points lying
      // exactly on the query.
      for (double r2 : {0.0, 1e-4, 0.01}) {
        // Room for n results means that even a ball holding the whole set is not cut short, so na
        // and nb are also the numbers of stored entries.
        std::vector<kd_result> a(n), b(n);
        int na = 0, nb = 0;
        ASSERT_EQ(kdtree2_r_nearest(t, qv, r2, na, n, a), kd_ok);
        // The brute-force form takes distances strictly below r2: compare with a
        // radius just above.
        kdtree2_r_nearest_brute_force(t, qv, std::nextafter(r2, 1.0), nb, b);
        EXPECT_EQ(na, nb);
        EXPECT_EQ(kdtree2_r_count(t, qv, r2), na);
        for (int k = 0; k < std::min(na, nb); ++k) EXPECT_EQ(a[k].dist2, b[k].dist2);
      }
    }
  }
}

// Thirteen points still fit in one leaf, while fourteen force a split into a root and two leaves.
// A split_coord of 0 marks a leaf, since coordinates are numbered from 1.
TEST(KdTree, BucketsAtThirteenAndFourteenPoints) {
  const auto p13 = random_points(13, 3);
  kd_tree t13;
  ASSERT_EQ(kdtree2_create(p13.data(), 2, 13, true, true, t13), kd_ok);
  ASSERT_EQ(t13.nodes.size(), 1u);
  EXPECT_EQ(t13.nodes[0].split_coord, 0);
  EXPECT_EQ(t13.nodes[0].first, 1);
  EXPECT_EQ(t13.nodes[0].last, 13);
  // The start values lie outside [0, 1), so the first point replaces both. The stride of 2 picks
  // x, which bounds[0] describes.
  double lo = 2, hi = -1;
  for (int i = 0; i < 13; ++i) lo = std::min(lo, p13[2 * i]), hi = std::max(hi, p13[2 * i]);
  EXPECT_EQ(t13.bounds[0].lower, lo);
  EXPECT_EQ(t13.bounds[0].upper, hi);

  const auto p14 = random_points(14, 4);
  kd_tree t14;
  ASSERT_EQ(kdtree2_create(p14.data(), 2, 14, true, true, t14), kd_ok);
  ASSERT_EQ(t14.nodes.size(), 3u);
  EXPECT_NE(t14.nodes[0].split_coord, 0);
  EXPECT_EQ(t14.nodes[t14.nodes[0].left].split_coord, 0);
  EXPECT_EQ(t14.nodes[t14.nodes[0].right].split_coord, 0);
  check_tree_invariants(t14);
}

TEST(KdTree, SplitRulesAndTieOrderOnAHandMadeSet) {
  // 14 points: x spread 0..13 (wider than y), so the root splits x at the mean
  // 6.5; points with x equal to the mean would go left.
  std::vector<double> p;
  for (int i = 0; i < 14; ++i) p.insert(p.end(), {double(i), 0.5 * (i % 2)});
  kd_tree t;
  ASSERT_EQ(kdtree2_create(p.data(), 2, 14, true, true, t), kd_ok);
  const kd_node& root = t.nodes[0];
  EXPECT_EQ(root.split_coord, 1);
  // Points 1 to 7 have x = 0..6 and go left, points 8 to 14 have x = 7..13 and go right. The two
  // values are the largest x on the left and the smallest on the right, and (6 + 7) * 0.5 = 6.5.
  EXPECT_EQ(root.split_value_left, 6.0);
  EXPECT_EQ(root.split_value_right, 7.0);
  EXPECT_EQ(root.split_value, 6.5);
  // A query on the split value descends right first and holds point 8; point 7,
  // met later at the same distance, replaces the farthest and sits at the heap's
  // root, and the heap sort of two equal entries swaps them: 8 before 7.
  const double q[2] = {6.5, 0.25};
  std::vector<kd_result> r(2);
  // Point 7 is (6, 0) and point 8 is (7, 0.5); both have squared distance 0.25 + 0.0625 = 0.3125,
  // which is exact in binary, so the tie is a true one.
  ASSERT_EQ(kdtree2_n_nearest(t, q, 2, r), kd_ok);
  EXPECT_EQ(r[0].dist2, r[1].dist2);
  EXPECT_EQ(r[0].index, 8);
  EXPECT_EQ(r[1].index, 7);
  // Equal coordinates: y spread equal to x spread splits on the lower coordinate.
  const std::vector<double> sq = grid_points(4, 4);
  kd_tree ts;
  ASSERT_EQ(kdtree2_create(sq.data(), 2, 16, true, true, ts), kd_ok);
  EXPECT_EQ(ts.nodes[0].split_coord, 1);
  // A query equal to a stored point returns it first at distance 0.
  const double on[2] = {sq[10], sq[11]};
  ASSERT_EQ(kdtree2_n_nearest(ts, on, 1, r), kd_ok);
  // sq[10] and sq[11] are the sixth coordinate pair, and results carry point numbers counted from
  // 1.
  EXPECT_EQ(r[0].index, 6);
  EXPECT_EQ(r[0].dist2, 0.0);
}

TEST(KdTree, FewerPointsAndMisuseReturnErrorsInsteadOfStopping) {
  const auto p = random_points(5, 9);
  kd_tree t;
  // The library reports misuse on standard output, so the capture must start before the call and
  // be read straight after it.
  testing::internal::CaptureStdout();
  // One point in two dimensions is refused, and the tree stays empty; the same object is then
  // built again with five points.
  EXPECT_EQ(kdtree2_create(p.data(), 2, 1, true, true, t), kd_error);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" KD_TREE_TRANS: likely user error."), std::string::npos);
  EXPECT_NE(out.find("D= 2"), std::string::npos);
  EXPECT_TRUE(t.empty());

  ASSERT_EQ(kdtree2_create(p.data(), 2, 5, true, true, t), kd_ok);
  // The marker values make any write by the refused call visible.
  std::vector<kd_result> r(8, kd_result{-1.0, 99});
  const double q[2] = {0.5, 0.5};
  int found = -1;
  testing::internal::CaptureStdout();
  // Nine results are asked of storage for eight. That alone is an error, whereas asking for more
  // neighbours than there are points is not, as the next search shows.
  EXPECT_EQ(kdtree2_n_nearest(t, q, 9, r, &found), kd_error);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("did not provide enough storage"), std::string::npos);
  EXPECT_EQ(r[0].index, 99);  // nothing written
  // Asking 8 of 5 points reports 5 and marks the rest.
  ASSERT_EQ(kdtree2_n_nearest(t, q, 8, r, &found), kd_ok);
  EXPECT_EQ(found, 5);
  for (int k = 5; k < 8; ++k) {
    EXPECT_EQ(r[k].index, -1);
    EXPECT_EQ(r[k].dist2, DBL_MAX);
  }
  // Fixed radius with too little storage: all counted, first nalloc kept, warning.
  std::vector<kd_result> two(2);
  int nfound = 0;
  testing::internal::CaptureStdout();
  // A squared radius of 10 covers the whole unit square. The call succeeds although nfound = 5
  // exceeds the two stored entries, so a caller must not read up to nfound without checking its
  // storage.
  EXPECT_EQ(kdtree2_r_nearest(t, q, 10.0, nfound, 2, two), kd_ok);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("found more neighbors"), std::string::npos);
  EXPECT_EQ(nfound, 5);
}

// The third argument is a window in point numbers, not in space: points whose number differs from
// the centre's by less than it are left out. Window 0 keeps point 45 itself, 1 drops only it, and
// 2 drops 44 to 46, although 44 and 46 are among its nearest on the grid.
TEST(KdTree, AroundPointWindows) {
  const auto p = grid_points(10, 10);
  kd_tree t;
  ASSERT_EQ(kdtree2_create(p.data(), 2, 100, true, true, t), kd_ok);
  std::vector<kd_result> r(3);
  ASSERT_EQ(kdtree2_n_nearest_around_point(t, 45, 0, 1, r), kd_ok);
  EXPECT_EQ(r[0].index, 45);
  EXPECT_EQ(r[0].dist2, 0.0);
  ASSERT_EQ(kdtree2_n_nearest_around_point(t, 45, 1, 3, r), kd_ok);
  for (const auto& x : r) EXPECT_NE(x.index, 45);
  ASSERT_EQ(kdtree2_n_nearest_around_point(t, 45, 2, 3, r), kd_ok);
  for (const auto& x : r) EXPECT_GE(std::abs(x.index - 45), 2);
  // No other grid point shares the position of point 45, so at radius 0 the count is 1 with the
  // point itself and 0 without it.
  EXPECT_EQ(kdtree2_r_count_around_point(t, 45, 1, 0.0), 0);
  EXPECT_EQ(kdtree2_r_count_around_point(t, 45, 0, 0.0), 1);
  EXPECT_EQ(kdtree2_n_nearest_around_point(t, 101, 0, 1, r), kd_error);
}

TEST(PriorityQueue, Operations) {
  using namespace kdtree2_priority_queue_module;
  std::vector<kd_result> a(8);
  priority_queue pq;
  // The queue keeps its heap in the caller's vector, which is why a can be inspected directly
  // below; it must outlive the queue and keep its size.
  ASSERT_EQ(pq_create(a, pq), pq_ok);
  pq_insert(pq, 3, 1);
  pq_insert(pq, 1, 2);
  // The return value is the largest priority in the queue, not the one inserted. The array ends as
  // 3, 1, 2: the maximum leads, but siblings have no order.
  const double top = pq_insert(pq, 2, 3);
  EXPECT_EQ(top, 3);
  EXPECT_EQ(a[0].dist2, 3);
  EXPECT_EQ(a[1].dist2, 1);
  EXPECT_EQ(a[2].dist2, 2);
  double m = 0;
  ASSERT_EQ(pq_maxpri(pq, m), pq_ok);
  EXPECT_EQ(m, 3);

  struct Case {
    const char* name;
    std::vector<double> heap;  // inserted in order
    // For op 0 arg is the new priority, for op 2 a position counted from 1, and op 1 ignores it.
    // Deletion returns no priority, so result is not checked there.
    int op;                    // 0 replace_max, 1 extract_max, 2 delete at position arg
    double arg;
    std::vector<double> expect;  // heap after
    double result;
  };
  // In "extract keeps the heap", the last entry 2 takes the place of 9 and sinks below its larger
  // child 8, giving 8, 7, 2, 1.
  const std::vector<Case> cases = {
      {"replace with the maximum stays at the root", {5, 4, 3}, 0, 5, {5, 4, 3}, 5},
      {"replace sinks a small value", {5, 4, 3}, 0, 1, {4, 1, 3}, 4},
      {"replace on one element", {5}, 0, 2, {2}, 2},
      {"extract from one element", {5}, 1, 0, {}, 5},
      {"extract keeps the heap", {9, 7, 8, 1, 2}, 1, 0, {8, 7, 2, 1}, 9},
      {"delete the last position", {9, 7, 8}, 2, 3, {9, 7}, 0},
      {"delete the root", {9, 7, 8}, 2, 1, {8, 7}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<kd_result> arr(8);
    priority_queue q;
    pq_create(arr, q);
    // Each heap is listed so that no entry exceeds its parent; insertion therefore moves nothing
    // and the array starts out exactly as written.
    for (std::size_t i = 0; i < c.heap.size(); ++i) pq_insert(q, c.heap[i], static_cast<int>(i) + 1);
    double res = 0;
    kd_result e;
    if (c.op == 0) {
      res = pq_replace_max(q, c.arg, 99);
    }
    if (c.op == 1) {
      ASSERT_EQ(pq_extract_max(q, e), pq_ok);
      res = e.dist2;
    }
    if (c.op == 2) {
      ASSERT_EQ(pq_delete(q, static_cast<int>(c.arg)), pq_ok);
    }
    // The size is checked first because arr keeps its eight slots whatever the heap holds; only
    // the leading heap_size entries belong to the queue.
    ASSERT_EQ(q.heap_size, static_cast<int>(c.expect.size()));
    for (std::size_t i = 0; i < c.expect.size(); ++i) EXPECT_EQ(arr[i].dist2, c.expect[i]) << i;
    if (c.op != 2) {
      EXPECT_EQ(res, c.result);
    }
  }
  // Misuse on an empty queue: message and error status.
  struct Empty {
    const char* message;
    // Lambdas without captures convert to this one pointer type, which hides the different output
    // arguments of the four operations.
    int (*op)(priority_queue&);
  };
  const std::vector<Empty> empties = {
      {" PQ_MAX: ERROR, heap_size < 1", [](priority_queue& q) { kd_result e; return pq_max(q, e); }},
      {" PQ_MAX_PRI: ERROR, heapsize < 1", [](priority_queue& q) { double d; return pq_maxpri(q, d); }},
      {" PQ_EXTRACT_MAX: error, attempted to pop non-positive PQ",
       [](priority_queue& q) { kd_result e; return pq_extract_max(q, e); }},
      {" PQ_DELETE: error, attempt to remove out of bounds element.", [](priority_queue& q) { return pq_delete(q, 1); }},
  };
  for (const Empty& c : empties) {
    // The storage is not empty, so creation succeeds and the error comes from the operation on a
    // heap of size 0.
    std::vector<kd_result> arr(2);
    priority_queue q;
    pq_create(arr, q);
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.op(q), pq_error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.message) + "\n");
  }
  priority_queue q;
  testing::internal::CaptureStdout();
  // Empty storage is refused at creation, before any insertion.
  EXPECT_EQ(pq_create({}, q), pq_error);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " PQ_CREATE: error, input arrays must be allocated.\n");
}
