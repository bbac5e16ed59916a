/*
 * Splits points into a binary tree of boxes and answers nearest-neighbour, fixed-radius and
 * counting queries on it, beside exhaustive scans that need no tree. The recursive build permutes
 * order so that each node owns one contiguous range of positions, then tightens the boxes on the
 * way back up. A query fills a search_record and descends nearer child first, skipping a subtree
 * whose box lies outside the current squared radius. For n-nearest queries a max-heap laid
 * directly over the caller's results holds the candidates, and its root supplies that radius.
 * Queries take the tree as const; on an empty one the descent is skipped.
 */
#include "tabulon/kdtree.hpp"

#include <cfloat>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kdtree2_priority_queue_module {

namespace {
void say(const char* line) { std::printf(" %s\n", line); }
}  // namespace

// Position i of the heap (1-based).
static inline kd_result& at(const priority_queue& pq, int i) { return pq.elements[i - 1]; }

// The queue borrows the caller's array, so that array must outlive it. An empty array leaves
// capacity 0, and pq_insert then stores nothing.
int pq_create(std::span<kd_result> results, priority_queue& pq) {
  pq.heap_size = 0;
  pq.elements = results.data();
  pq.capacity = static_cast<int>(results.size());
  if (results.empty()) {
    say("PQ_CREATE: error, input arrays must be allocated.");
    return pq_error;
  }
  return pq_ok;
}

// Sifts up by moving smaller parents down into a hole and writing the new entry once at the end.
// With dist2 values {9, 4, 7}, inserting 8 opens position 4, moves the 4 down from position 2,
// stops below the 9 and leaves {9, 8, 7, 4}.
double pq_insert(priority_queue& pq, double dist2, int index) {
  if (pq.heap_size >= pq.capacity) return pq.heap_size > 0 ? at(pq, 1).dist2 : dist2;
  pq.heap_size += 1;
  int i = pq.heap_size;
  while (i > 1) {
    const int p = i / 2;
    if (dist2 > at(pq, p).dist2) {
      at(pq, i) = at(pq, p);
      i = p;
    } else {
      break;
    }
  }
  at(pq, i) = kd_result{dist2, index};
  return at(pq, 1).dist2;
}

// Drops the root and sifts the new entry down from position 1 in one pass, cheaper than an
// extraction followed by an insertion. Replacing with 5 in {9, 8, 7, 4} lifts the 8, stops above
// the 4 and gives {8, 5, 7, 4}, so 8 is returned.
double pq_replace_max(priority_queue& pq, double dist2, int index) {
  if (pq.heap_size >= 1) {
    int p = 1;
    int j = 2;
    while (j <= pq.heap_size) {
      if (j < pq.heap_size && at(pq, j + 1).dist2 > at(pq, j).dist2) j = j + 1;
      // The comparison includes equality, so an entry that ties with the greater child stays above
      // it.
      if (dist2 >= at(pq, j).dist2) break;
      at(pq, p) = at(pq, j);
      p = j;
      j = 2 * p;
    }
    at(pq, p) = kd_result{dist2, index};
    return at(pq, 1).dist2;
  }
  if (pq.capacity >= 1) at(pq, 1) = kd_result{dist2, index};
  return dist2;
}

// On an empty queue e is left as it was, so the status has to be checked before e is used.
int pq_max(const priority_queue& pq, kd_result& e) {
  if (pq.heap_size < 1) {
    say("PQ_MAX: ERROR, heap_size < 1");
    return pq_error;
  }
  e = at(pq, 1);
  return pq_ok;
}

int pq_maxpri(const priority_queue& pq, double& d) {
  if (pq.heap_size < 1) {
    say("PQ_MAX_PRI: ERROR, heapsize < 1");
    return pq_error;
  }
  d = at(pq, 1).dist2;
  return pq_ok;
}

// Sifts the entry at i down by swaps until neither child is greater. Both subtrees below i must
// already be heaps.
void heapify(priority_queue& pq, int i) {
  // Position 0 would be its own left child and index before the array.
  if (i < 1) return;
  for (;;) {
    const int l = 2 * i;
    const int r = 2 * i + 1;
    int largest = (l <= pq.heap_size && at(pq, l).dist2 > at(pq, i).dist2) ? l : i;
    if (r <= pq.heap_size && at(pq, r).dist2 > at(pq, largest).dist2) largest = r;
    if (largest == i) return;
    std::swap(at(pq, i), at(pq, largest));
    i = largest;
  }
}

// Restores the heap below i after the entry there has become smaller. It moves entries downwards
// only, so the entry at i must not exceed its parent.
void pq_adjust_heap(priority_queue& pq, int i) {
  if (i < 1 || i > pq.heap_size) return;
  const kd_result e = at(pq, i);
  int p = i;
  int j = 2 * i;
  while (j <= pq.heap_size) {
    if (j < pq.heap_size && at(pq, j).dist2 < at(pq, j + 1).dist2) j = j + 1;
    if (e.dist2 >= at(pq, j).dist2) break;
    at(pq, p) = at(pq, j);
    p = j;
    j = 2 * j;
  }
  at(pq, p) = e;
}

int pq_extract_max(priority_queue& pq, kd_result& e) {
  if (pq.heap_size < 1) {
    say("PQ_EXTRACT_MAX: error, attempted to pop non-positive PQ");
    return pq_error;
  }
  // The maximum has to be copied out before the last entry overwrites the root, and the size is
  // reduced before heapify so that the vacated slot no longer counts as a child.
  e = at(pq, 1);
  at(pq, 1) = at(pq, pq.heap_size);
  pq.heap_size -= 1;
  if (pq.heap_size >= 2) heapify(pq, 1);
  return pq_ok;
}

int pq_delete(priority_queue& pq, int i) {
  if (i < 1 || i > pq.heap_size) {
    say("PQ_DELETE: error, attempt to remove out of bounds element.");
    return pq_error;
  }
  at(pq, i) = at(pq, pq.heap_size);
  pq.heap_size -= 1;
  heapify(pq, i);
  return pq_ok;
}

}  // namespace kdtree2_priority_queue_module

namespace kdtree2_module {

using namespace kdtree2_priority_queue_module;

namespace {

void say(const char* line) { std::printf(" %s\n", line); }

void storage_message() { say("KD_TREE_TRANS:  you did not provide enough storage for results(1:n)"); }

// Both point and c are 1-based: with d = 2, point 3 and c = 1 read data[4]. The cast comes before
// the product so that large tables do not overflow int.
inline double coord(const double* data, int d, int point, int c) {
  return data[static_cast<std::size_t>(point - 1) * d + (c - 1)];
}

// Appends the node for positions first..last, then its subtrees, and returns its index in nodes,
// or -1 for an empty range. The parent index is -1 at the root. Nodes are appended before their
// children, which puts the root at index 0.
int build_tree_for_range(kd_tree& t, int first, int last, int parent) {
  if (last < first) return -1;
  const int d = t.dimension;
  // Nodes and bounds are addressed by index throughout the recursion, because the growth of either
  // vector in a deeper call can move its storage and invalidate a reference.
  const int node = static_cast<int>(t.nodes.size());
  t.nodes.push_back(kd_node{});
  const int b = static_cast<int>(t.bounds.size());
  t.bounds.resize(t.bounds.size() + d);
  t.nodes[node].bounds_at = b;
  t.nodes[node].first = first;
  t.nodes[node].last = last;

  // A bucket measures each coordinate afresh, replacing any provisional bounds, and clears the
  // split. Its children stay -1, which is how the search recognises it.
  auto make_bucket = [&]() {
    for (int i = 1; i <= d; ++i) t.bounds[b + i - 1] = spread_in_coordinate(t, i, first, last);
    kd_node& n = t.nodes[node];
    n.split_coord = 0;
    n.split_value = 0.0;
    return node;
  };
  // The range holds last - first + 1 points, so up to 13 points become a bucket and 14 are split.
  if (last - first <= bucket_size - 1) return make_bucket();

  // Provisional bounds: the parent's split coordinate is measured, the others
  // are the parent's provisional values.
  for (int i = 1; i <= d; ++i) {
    if (parent < 0 || i == t.nodes[parent].split_coord) {
      t.bounds[b + i - 1] = spread_in_coordinate(t, i, first, last);
    } else {
      t.bounds[b + i - 1] = t.bounds[t.nodes[parent].bounds_at + i - 1];
    }
  }
  // The split coordinate is the one with the widest provisional spread; the strict comparison
  // below lets the lowest-numbered coordinate win a tie.
  int k = 1;
  double best = t.bounds[b].upper - t.bounds[b].lower;
  for (int i = 2; i <= d; ++i) {
    const double spread = t.bounds[b + i - 1].upper - t.bounds[b + i - 1].lower;
    if (spread > best) {
      best = spread;
      k = i;
    }
  }
  const double* pts = t.points.data();
  double sum = 0.0;
  for (int p = first; p <= last; ++p) sum += coord(pts, d, t.order[p - 1], k);
  const double mean = sum / static_cast<double>(last - first + 1);
  t.nodes[node].split_value = mean;
  const int m = select_on_coordinate_value(pts, d, t.order, k, mean, first, last);
  // A range the mean does not divide (all points on one side) would be asked for
  // again without end: it becomes a bucket.
  if (m < first || m >= last) return make_bucket();

  // Must be set before the recursion: the children read it to decide which coordinate to measure
  // again. They also read this node's provisional bounds, which is why the merged ones are written
  // only after both return.
  t.nodes[node].split_coord = k;
  const int left = build_tree_for_range(t, first, m, node);
  const int right = build_tree_for_range(t, m + 1, last, node);
  kd_node& n = t.nodes[node];
  n.left = left;
  n.right = right;
  if (left >= 0 && right >= 0) {
    const int lb = t.nodes[left].bounds_at;
    const int rb = t.nodes[right].bounds_at;
    // The mean served only to partition; the stored split is the middle of the gap between the two
    // sides. Thirteen points at 0 and one at 14 have mean 1, but the left side ends at 0, the
    // right begins at 14, and split_value becomes 7.
    n.split_value_right = t.bounds[rb + k - 1].lower;
    n.split_value_left = t.bounds[lb + k - 1].upper;
    n.split_value = (n.split_value_right + n.split_value_left) * 0.5;
    // The union of the children's boxes replaces the provisional bounds, so on return the node's
    // box fits its points exactly. The pruning in search relies on these boxes containing their
    // points.
    for (int i = 0; i < d; ++i) {
      t.bounds[b + i].upper = std::max(t.bounds[lb + i].upper, t.bounds[rb + i].upper);
      t.bounds[b + i].lower = std::min(t.bounds[lb + i].lower, t.bounds[rb + i].lower);
    }
  } else if (left >= 0) {
    const int lb = t.nodes[left].bounds_at;
    for (int i = 0; i < d; ++i) t.bounds[b + i] = t.bounds[lb + i];
    n.split_value_left = t.bounds[lb + k - 1].upper;
    n.split_value = n.split_value_left;
  } else if (right >= 0) {
    const int rb = t.nodes[right].bounds_at;
    for (int i = 0; i < d; ++i) t.bounds[b + i] = t.bounds[rb + i];
    n.split_value_right = t.bounds[rb + k - 1].lower;
    n.split_value = n.split_value_right;
  }
  return node;
}

// The state of one query, handed down the descent.
struct search_record {
  int dimension = 0;
  // Number of neighbours asked for; 0 selects the fixed-radius scan in the buckets.
  int wanted = 0;
  int found = 0;
  // Squared radius within which a point still counts. It shrinks during an n-nearest query once
  // the heap is full and stays constant in a fixed-radius one.
  double ball = 0.0;
  // Point number around which neighbours in numbering are left out, or -1 for a query at free
  // coordinates.
  int centre = -1;
  int window = 0;
  int capacity = 0;
  // When set, coords is laid out in tree order and indexed by position; otherwise it is indexed by
  // point number through order.
  bool use_reordered = false;
  bool overflow = false;
  const double* query = nullptr;
  kd_result* results = nullptr;
  priority_queue queue;
  const double* coords = nullptr;
  const int* order = nullptr;
  const kd_tree* tree = nullptr;
};

// The n-nearest bucket scan; the two-coordinate case (every table tree) is
// written out so the distance needs no loop.
template <int Dim>
void process_terminal_node(search_record& sr, const kd_node& node) {
  const int d = Dim > 0 ? Dim : sr.dimension;
  const double* q = sr.query;
  const int* order = sr.order;
  // Kept in locals: the queue writes results, which the compiler cannot tell
  // apart from the record's fields.
  double ball = sr.ball;
  int found = sr.found;
  const int wanted = sr.wanted;
  for (int p = node.first; p <= node.last; ++p) {
    // Reordered points are read at the position itself, so a bucket is one contiguous run of
    // memory. The reported number comes from order in both cases.
    const int col = sr.use_reordered ? p : order[p - 1];
    const double* pt = sr.coords + static_cast<std::size_t>(col - 1) * d;
    double sd;
    if constexpr (Dim == 2) {
      const double d0 = pt[0] - q[0];
      sd = d0 * d0;
      // Strictly greater: a point exactly on the ball is kept as a candidate. The first coordinate
      // alone can already rule a point out.
      if (sd > ball) continue;
      const double d1 = pt[1] - q[1];
      sd += d1 * d1;
      if (sd > ball) continue;
    } else {
      sd = 0.0;
      bool dropped = false;
      for (int k = 0; k < d; ++k) {
        const double diff = pt[k] - q[k];
        sd += diff * diff;
        if (sd > ball) {
          dropped = true;
          break;
        }
      }
      if (dropped) continue;
    }
    const int idx = order[p - 1];
    // Skips points whose number is less than window away from the centre: centre 10 with window 3
    // drops 8 to 12, window 1 drops the centre alone, and window 0 drops nothing.
    if (sr.centre > 0 && std::abs(idx - sr.centre) < sr.window) continue;
    // Until the heap is full, points enter whatever their distance, as ball is still DBL_MAX. The
    // heap root is results[0], so the ball becomes the greatest held distance as soon as the last
    // slot fills.
    if (found < wanted) {
      found += 1;
      pq_insert(sr.queue, sd, idx);
      if (found == wanted) ball = sr.results[0].dist2;
    } else {
      // A point at exactly the ball distance replaces the root, so among points tied for the last
      // place the one met later stays.
      ball = pq_replace_max(sr.queue, sd, idx);
    }
  }
  // The locals must be written back here, since search compares the far side with sr.ball after
  // this bucket returns.
  sr.ball = ball;
  sr.found = found;
}

// Fixed-radius scan: the ball never changes, and accepted points are stored in the order met.
void process_terminal_node_fixedball(search_record& sr, const kd_node& node) {
  const int d = sr.dimension;
  const double* q = sr.query;
  for (int p = node.first; p <= node.last; ++p) {
    const int col = sr.use_reordered ? p : sr.order[p - 1];
    const double* pt = sr.coords + static_cast<std::size_t>(col - 1) * d;
    double sd = 0.0;
    bool dropped = false;
    for (int k = 0; k < d; ++k) {
      const double diff = pt[k] - q[k];
      sd += diff * diff;
      if (sd > sr.ball) {
        dropped = true;
        break;
      }
    }
    if (dropped) continue;
    const int idx = sr.order[p - 1];
    if (sr.centre > 0 && std::abs(idx - sr.centre) < sr.window) continue;
    // Counting goes on past the capacity so that found is the full number in the ball. With
    // capacity 0 nothing is written, which lets r_count run without a results array.
    sr.found += 1;
    if (sr.found > sr.capacity) {
      sr.overflow = true;
    } else {
      sr.results[sr.found - 1] = kd_result{sd, idx};
    }
  }
}

template <int Dim>
void search(search_record& sr, const kd_node* nodes, const coord_range* bounds, int ni) {
  const kd_node& node = nodes[ni];
  if (node.left < 0 || node.right < 0) {
    if (sr.wanted != 0) {
      process_terminal_node<Dim>(sr, node);
    } else {
      process_terminal_node_fixedball(sr, node);
    }
    return;
  }
  const double q = sr.query[node.split_coord - 1];
  int closer;
  int farther;
  double extra;
  if (q < node.split_value) {
    closer = node.left;
    farther = node.right;
    // Squared distance along the split coordinate to the nearest edge of the far child, not to
    // split_value. The gap between the children is empty, so this bound is larger and prunes more.
    extra = (node.split_value_right - q) * (node.split_value_right - q);
  } else {
    closer = node.right;
    farther = node.left;
    extra = (node.split_value_left - q) * (node.split_value_left - q);
  }
  // The nearer side goes first because it tends to shrink the ball; sr.ball must therefore be read
  // after this call, not before.
  search<Dim>(sr, nodes, bounds, closer);
  if (extra <= sr.ball) {
    const coord_range* bnd = bounds + node.bounds_at;
    const int d = Dim > 0 ? Dim : sr.dimension;
    for (int i = 1; i <= d; ++i) {
      if (i == node.split_coord) continue;
      // Adds the distance to this node's box in the other coordinates. That box encloses the far
      // child, so extra never exceeds the true squared distance, apart from rounding. For q = (3,
      // 10), a far side starting at 6 and a second range of 0 to 8, extra is 9 + 4 = 13, and a
      // ball of 12 skips the child.
      extra += dis2_from_bnd(sr.query[i - 1], bnd[i - 1].lower, bnd[i - 1].upper);
      if (extra > sr.ball) return;
    }
    search<Dim>(sr, nodes, bounds, farther);
  }
}

// Picks the two-coordinate instantiation when it applies; the 0 version takes the dimension from
// the record.
void search(search_record& sr, int root) {
  const kd_tree& t = *sr.tree;
  if (t.dimension == 2) {
    search<2>(sr, t.nodes.data(), t.bounds.data(), root);
  } else {
    search<0>(sr, t.nodes.data(), t.bounds.data(), root);
  }
}

// Stores pointers into the tree and the query vector, so both must stay alive and unchanged while
// the record is in use.
void setup(search_record& sr, const kd_tree& t, const double* qv) {
  sr.tree = &t;
  sr.dimension = t.dimension;
  sr.query = qv;
  sr.order = t.order.data();
  sr.use_reordered = t.reorder;
  sr.coords = t.reorder ? t.reordered_points.data() : t.points.data();
}

// Shared body of the n-nearest queries. The heap uses exactly the first nn results, so found and
// the heap size rise together up to nn.
int n_nearest(const kd_tree& t, const double* qv, int centre, int window, int nn, std::span<kd_result> results,
              int* found) {
  if (found) *found = 0;
  if (nn > 0 && static_cast<int>(results.size()) < nn) {
    storage_message();
    return kd_error;
  }
  search_record sr;
  setup(sr, t, qv);
  sr.ball = DBL_MAX;
  sr.wanted = nn;
  sr.centre = centre;
  sr.window = window;
  sr.capacity = nn;
  sr.results = results.data();
  if (nn <= 0) {
    // A request for no neighbours still makes an empty queue, which prints its message, and then
    // returns kd_ok with found at 0.
    pq_create(std::span<kd_result>(), sr.queue);
    return kd_ok;
  }
  pq_create(results.first(static_cast<std::size_t>(nn)), sr.queue);
  if (!t.empty()) search(sr, t.root);
  // Sorting turns the heap into ascending order in place, so it has to wait until the descent has
  // finished. Without sorting, the results stay in heap order with the farthest first.
  if (t.sort_results && sr.found > 1) heapsort_struct(results.data(), sr.found);
  for (int i = sr.found; i < nn; ++i) results[i] = kd_result{DBL_MAX, -1};
  if (found) *found = sr.found;
  return kd_ok;
}

// Shared body of the fixed-radius queries. A negative nalloc counts as 0.
int r_nearest(const kd_tree& t, const double* qv, int centre, int window, double r2, int& nfound, int nalloc,
              std::span<kd_result> results) {
  nfound = 0;
  if (nalloc < 0) nalloc = 0;
  if (static_cast<int>(results.size()) < nalloc) {
    storage_message();
    return kd_error;
  }
  search_record sr;
  setup(sr, t, qv);
  sr.ball = r2;
  sr.wanted = 0;
  sr.centre = centre;
  sr.window = window;
  sr.capacity = nalloc;
  sr.results = results.data();
  if (!t.empty()) search(sr, t.root);
  nfound = sr.found;
  // found may exceed what was stored, so the sort is limited to the filled part. With nalloc 5 and
  // eight points in the ball, nfound is 8 and the five points met first are sorted; the return
  // value is still kd_ok, so callers compare nfound with nalloc.
  const int stored = std::min(sr.found, nalloc);
  if (t.sort_results && stored > 1) heapsort_struct(results.data(), stored);
  if (sr.overflow) {
    say("KD_TREE_TRANS: warning! return from kdtree2_r_nearest found more neighbors");
    say("KD_TREE_TRANS: than storage was provided for.  Answer is NOT smallest ball");
    say("KD_TREE_TRANS: with that number of neighbors!  I.e. it is wrong.");
  }
  return kd_ok;
}

// Runs the fixed-radius descent with no storage and returns the count alone; the overflow flag it
// raises is ignored.
int r_count(const kd_tree& t, const double* qv, int centre, int window, double r2) {
  search_record sr;
  setup(sr, t, qv);
  sr.ball = r2;
  sr.wanted = 0;
  sr.centre = centre;
  sr.window = window;
  sr.capacity = 0;
  if (!t.empty()) search(sr, t.root);
  return sr.found;
}

// Copies the coordinates of point idxin, taken from points in original numbering rather than the
// reordered copy. With dimension 2, idxin 3 takes entries 4 and 5.
bool point_column(const kd_tree& t, int idxin, std::vector<double>& q) {
  if (idxin < 1 || idxin > t.point_count) return false;
  q.assign(t.points.begin() + static_cast<std::ptrdiff_t>(idxin - 1) * t.dimension,
           t.points.begin() + static_cast<std::ptrdiff_t>(idxin) * t.dimension);
  return true;
}

}  // namespace

// Smallest and largest value of coordinate c over positions first..last, which must hold at least
// one point. Points are taken in pairs: ordering the pair first costs three comparisons for two
// points instead of four.
coord_range spread_in_coordinate(const kd_tree& t, int c, int first, int last) {
  const int d = t.dimension;
  const double* pts = t.points.data();
  double lower = coord(pts, d, t.order[first - 1], c);
  double upper = lower;
  int i = first + 1;
  for (; i + 1 <= last; i += 2) {
    double a = coord(pts, d, t.order[i - 1], c);
    double b = coord(pts, d, t.order[i], c);
    if (a > b) std::swap(a, b);
    if (a < lower) lower = a;
    if (b > upper) upper = b;
  }
  // One point is left over when the range holds an even number of points, since the first was used
  // as the starting value.
  if (i == last) {
    const double a = coord(pts, d, t.order[last - 1], c);
    if (a < lower) lower = a;
    if (a > upper) upper = a;
  }
  return {lower, upper};
}

// Partitions positions first..last so that values <= value come first, and returns the last
// position of that part, or first - 1 if there is none. For values 1, 5, 3 and limit 3, the 5 is
// exchanged with the last entry, giving 1, 3, 5 and the result first + 1.
int select_on_coordinate_value(const double* data, int d, std::vector<int>& order, int c, double value,
                               int first, int last) {
  int lb = first;
  int rb = last;
  while (lb < rb) {
    if (coord(data, d, order[lb - 1], c) <= value) {
      lb = lb + 1;
    } else {
      std::swap(order[lb - 1], order[rb - 1]);
      rb = rb - 1;
    }
  }
  // The loop stops with one position untested, so it is examined here to decide which side it
  // belongs to.
  return coord(data, d, order[lb - 1], c) <= value ? lb : lb - 1;
}

// Quickselect: rearranges order until position t holds the point that sorting by coordinate c
// would place there, with none greater before it and none smaller after it. Each pass settles the
// pivot at s and keeps only the side containing t; when s equals t both limits cross and the loop
// ends.
void select_on_coordinate(const double* data, int d, std::vector<int>& order, int c, int t, int first,
                          int last) {
  int l = first;
  int u = last;
  while (l < u) {
    const int p = order[l - 1];
    int s = l;
    for (int i = l + 1; i <= u; ++i) {
      if (coord(data, d, order[i - 1], c) < coord(data, d, p, c)) {
        s = s + 1;
        std::swap(order[s - 1], order[i - 1]);
      }
    }
    std::swap(order[l - 1], order[s - 1]);
    if (s <= t) l = s + 1;
    if (s >= t) u = s - 1;
  }
}

int kdtree2_create(const double* data, int d, int n, bool sort, bool reorder, kd_tree& t) {
  // The old tree is released first, so data must not point into the storage of t. Any failure
  // below therefore leaves the tree empty.
  kdtree2_destroy(t);
  if (d <= 0) d = 2;
  if (n < 0) n = 0;
  if (n < d) {
    say("KD_TREE_TRANS: likely user error.");
    std::printf(" KD_TREE_TRANS: You passed in matrix with D= %d\n", d);
    std::printf(" KD_TREE_TRANS: and N= %d\n", n);
    say("KD_TREE_TRANS: note, that new format is data(1:D,1:N)");
    say("KD_TREE_TRANS: with usually N >> D.   If N =approx= D, then a k-d tree");
    say("KD_TREE_TRANS: is not an appropriate data structure.");
    return kd_error;
  }
  t.dimension = d;
  t.point_count = n;
  t.points.assign(data, data + static_cast<std::size_t>(d) * n);
  t.order.resize(n);
  for (int i = 0; i < n; ++i) t.order[i] = i + 1;
  t.nodes.reserve(static_cast<std::size_t>(n / 4 + 1));
  // The build needs points, dimension and the identity order in place, and it permutes order. The
  // reordered copy can only be made afterwards.
  t.root = build_tree_for_range(t, 1, n, -1);
  t.sort_results = sort;
  t.reorder = reorder;
  if (reorder) {
    t.reordered_points.resize(static_cast<std::size_t>(d) * n);
    for (int i = 0; i < n; ++i) {
      const std::size_t src = static_cast<std::size_t>(t.order[i] - 1) * d;
      for (int k = 0; k < d; ++k) t.reordered_points[static_cast<std::size_t>(i) * d + k] = t.points[src + k];
    }
  }
  return kd_ok;
}

void kdtree2_destroy(kd_tree& t) { t = kd_tree{}; }

int kdtree2_n_nearest(const kd_tree& t, const double* qv, int nn, std::span<kd_result> results, int* found) {
  return n_nearest(t, qv, -1, 0, nn, results, found);
}

int kdtree2_n_nearest_around_point(const kd_tree& t, int idxin, int window, int nn, std::span<kd_result> results,
                                   int* found) {
  std::vector<double> q;
  if (!point_column(t, idxin, q)) {
    if (found) *found = 0;
    return kd_error;
  }
  return n_nearest(t, q.data(), idxin, window, nn, results, found);
}

int kdtree2_r_nearest(const kd_tree& t, const double* qv, double r2, int& nfound, int nalloc,
                      std::span<kd_result> results) {
  return r_nearest(t, qv, -1, 0, r2, nfound, nalloc, results);
}

int kdtree2_r_nearest_around_point(const kd_tree& t, int idxin, int window, double r2, int& nfound, int nalloc,
                                   std::span<kd_result> results) {
  std::vector<double> q;
  if (!point_column(t, idxin, q)) {
    nfound = 0;
    return kd_error;
  }
  return r_nearest(t, q.data(), idxin, window, r2, nfound, nalloc, results);
}

int kdtree2_r_count(const kd_tree& t, const double* qv, double r2) { return r_count(t, qv, -1, 0, r2); }

int kdtree2_r_count_around_point(const kd_tree& t, int idxin, int window, double r2) {
  std::vector<double> q;
  if (!point_column(t, idxin, q)) return 0;
  return r_count(t, q.data(), idxin, window, r2);
}

int kdtree2_n_nearest_brute_force(const kd_tree& t, const double* qv, int nn, std::span<kd_result> results) {
  if (nn <= 0) return kd_ok;
  if (static_cast<int>(results.size()) < nn) {
    storage_message();
    return kd_error;
  }
  for (int i = 0; i < nn; ++i) results[i] = kd_result{DBL_MAX, -1};
  for (int i = 1; i <= t.point_count; ++i) {
    const double di =
        square_distance(t.dimension, t.points.data() + static_cast<std::size_t>(i - 1) * t.dimension, qv);
    if (di < results[nn - 1].dist2) {
      // New entries go behind equal distances, so the lower point number stays ahead. The test
      // above guarantees that this scan stops within nn. With distances {1, 4, 9} and di = 4, k
      // becomes 2 and the 9 drops out.
      int k = 0;
      while (!(di < results[k].dist2)) ++k;
      for (int j = nn - 1; j > k; --j) results[j] = results[j - 1];
      results[k] = kd_result{di, i};
    }
  }
  return kd_ok;
}

// Here nfound is the number stored, capped by the results size, unlike the tree query's full
// count. The results are sorted whatever the tree's sort flag says.
void kdtree2_r_nearest_brute_force(const kd_tree& t, const double* qv, double r2, int& nfound,
                                   std::span<kd_result> results) {
  int found = 0;
  const int size = static_cast<int>(results.size());
  for (int i = 1; i <= t.point_count; ++i) {
    const double di =
        square_distance(t.dimension, t.points.data() + static_cast<std::size_t>(i - 1) * t.dimension, qv);
    if (di < r2 && found < size) {
      found += 1;
      results[found - 1] = kd_result{di, i};
    }
  }
  nfound = found;
  if (nfound > 1) heapsort_struct(results.data(), nfound);
}

// Clamps nfound to the array, so the uncapped count from a fixed-radius query can be passed
// directly.
void kdtree2_sort_results(int nfound, std::span<kd_result> results) {
  if (nfound > static_cast<int>(results.size())) nfound = static_cast<int>(results.size());
  if (nfound > 1) heapsort_struct(results.data(), nfound);
}

double square_distance(int d, const double* a, const double* b) {
  double s = 0.0;
  for (int k = 0; k < d; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return s;
}

// Squared distance from x to the interval, 0 inside it. Summed over coordinates it gives the
// squared distance to a box.
double dis2_from_bnd(double x, double lower, double upper) {
  if (x > upper) return (x - upper) * (x - upper);
  if (x < lower) return (lower - x) * (lower - x);
  return 0.0;
}

void heapsort_struct(kd_result* base, int n) {
  if (n < 2) return;
  kd_result* a = base - 1;  // 1-based
  int lo = n / 2 + 1;
  int hi = n;
  for (;;) {
    kd_result v;
    // While lo > 1 the loop builds the max-heap from the middle backwards. After that each round
    // moves the maximum to a[hi], shortens the heap and sifts the displaced entry v from the root.
    // For 3, 1, 2 the array becomes 2, 1, 3 and then 1, 2, 3.
    if (lo > 1) {
      lo = lo - 1;
      v = a[lo];
    } else {
      v = a[hi];
      a[hi] = a[1];
      hi = hi - 1;
      if (hi == 1) {
        a[1] = v;
        return;
      }
    }
    int i = lo;
    int j = 2 * lo;
    while (j <= hi) {
      if (j < hi && a[j].dist2 < a[j + 1].dist2) j = j + 1;
      if (v.dist2 < a[j].dist2) {
        a[i] = a[j];
        i = j;
        j = 2 * j;
      } else {
        break;
      }
    }
    a[i] = v;
  }
}

// The same sequence of moves on a plain array, ascending, with each entry of ibase carried along
// with its value so that the pairs stay together.
void heapsort(double* base, int* ibase, int n) {
  if (n < 2) return;
  double* a = base - 1;
  int* ind = ibase - 1;
  int lo = n / 2 + 1;
  int hi = n;
  for (;;) {
    double v;
    int iv;
    if (lo > 1) {
      lo = lo - 1;
      v = a[lo];
      iv = ind[lo];
    } else {
      v = a[hi];
      iv = ind[hi];
      a[hi] = a[1];
      ind[hi] = ind[1];
      hi = hi - 1;
      if (hi == 1) {
        a[1] = v;
        ind[1] = iv;
        return;
      }
    }
    int i = lo;
    int j = 2 * lo;
    while (j <= hi) {
      if (j < hi && a[j] < a[j + 1]) j = j + 1;
      if (v < a[j]) {
        a[i] = a[j];
        ind[i] = ind[j];
        i = j;
        j = 2 * j;
      } else {
        break;
      }
    }
    a[i] = v;
    ind[i] = iv;
  }
}

}  // namespace kdtree2_module
