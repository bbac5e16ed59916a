#pragma once
// kd-tree over points of D coordinates, with the n-nearest and fixed-radius
// queries the table search needs, and the max-heap that keeps the candidates of
// an n-nearest query inside the caller's results array.
//
// Point numbers, positions and counts are 1-based, as the table files count
// nodes. The split rule (mean of the split coordinate, points equal to it to the
// left), the exchange order of the partition and the tie rules of the queries are
// fixed: they decide which of two equally near nodes a query returns first, and
// so which element wins on a shared edge.
//
// Misuse (fewer points than coordinates, a results array shorter than asked for,
// reading or removing from an empty queue) writes its diagnostic lines to
// standard output and returns an error status; nothing stops the process.
#include <cstdint>
#include <span>
#include <vector>

namespace kdtree2_priority_queue_module {

// One query result: squared distance and point number.
struct kd_result {
  double dist2 = 0.0;
  int index = 0;
};

// Binary max-heap on dist2 over elements[0 .. heap_size-1] (position i of the
// heap is elements[i-1]); the queue owns no storage.
struct priority_queue {
  int heap_size = 0;
  kd_result* elements = nullptr;
  int capacity = 0;
};

// Status of the operations that can be misused.
inline constexpr int pq_ok = 0;
inline constexpr int pq_error = 1;

// Queue over `results`, empty. An array without entries gives its message
// (the queue is made all the same) and pq_error.
int pq_create(std::span<kd_result> results, priority_queue& pq);
// Both return the greatest dist2 after the operation. Inserting into a full
// array stores nothing and returns the greatest dist2 held.
double pq_insert(priority_queue& pq, double dist2, int index);
double pq_replace_max(priority_queue& pq, double dist2, int index);
int pq_max(const priority_queue& pq, kd_result& e);
int pq_maxpri(const priority_queue& pq, double& d);
int pq_extract_max(priority_queue& pq, kd_result& e);
int pq_delete(priority_queue& pq, int i);
void heapify(priority_queue& pq, int i);
void pq_adjust_heap(priority_queue& pq, int i);

}  // namespace kdtree2_priority_queue_module

namespace kdtree2_module {

using kdtree2_priority_queue_module::kd_result;

inline constexpr int kd_ok = 0;
inline constexpr int kd_error = 1;
// Largest bucket the build makes on a range the mean divides.
inline constexpr int bucket_size = 13;

struct coord_range {
  double lower = 0.0;
  double upper = 0.0;
};

// A node of the tree; children are positions in kd_tree::nodes (-1: none) and
// the node's bounds are bounds[bounds_at .. bounds_at + D - 1].
struct kd_node {
  int split_coord = 0;
  double split_value = 0.0;
  double split_value_left = 0.0;
  double split_value_right = 0.0;
  int first = 0;
  int last = 0;
  int left = -1;
  int right = -1;
  int bounds_at = 0;
};

// The tree keeps its own copy of the points, so it never depends on the array
// it was built from.
struct kd_tree {
  int dimension = 0;
  int point_count = 0;
  std::vector<double> points;  // D x N, column j = point j
  std::vector<int> order;      // 1-based point numbers in tree order
  bool sort_results = false;
  bool reorder = true;
  std::vector<double> reordered_points;  // D x N, column i = point order(i)
  std::vector<kd_node> nodes;            // nodes[root] first, contiguous
  std::vector<coord_range> bounds;
  int root = -1;
  bool empty() const { return root < 0; }
};

// Builds a tree over data (D x N, column-major). D <= 0 takes 2. N < D writes the
// six lines of the misuse message and returns kd_error with an empty tree.
int kdtree2_create(const double* data, int d, int n, bool sort, bool reorder, kd_tree& tree);
void kdtree2_destroy(kd_tree& tree);

// Building blocks (1-based positions into order).
coord_range spread_in_coordinate(const kd_tree& tree, int c, int first, int last);
int select_on_coordinate_value(const double* data, int d, std::vector<int>& order, int c, double value,
                               int first, int last);
void select_on_coordinate(const double* data, int d, std::vector<int>& order, int c, int t, int first,
                          int last);

// n nearest points to qv (D values) into results[0 .. nn-1], nearest first when
// the tree sorts. found (optional) receives the number of points stored; when
// the tree holds fewer than nn points the entries after them are (largest
// finite real, -1). results shorter than nn: message and kd_error, nothing read.
int kdtree2_n_nearest(const kd_tree& tree, const double* qv, int nn, std::span<kd_result> results,
                      int* found = nullptr);
int kdtree2_n_nearest_around_point(const kd_tree& tree, int idxin, int window, int nn,
                                   std::span<kd_result> results, int* found = nullptr);
// Points within squared radius r2 (<= r2); nfound counts all of them, results
// keep the first nalloc met.
int kdtree2_r_nearest(const kd_tree& tree, const double* qv, double r2, int& nfound, int nalloc,
                      std::span<kd_result> results);
int kdtree2_r_nearest_around_point(const kd_tree& tree, int idxin, int window, double r2, int& nfound,
                                   int nalloc, std::span<kd_result> results);
int kdtree2_r_count(const kd_tree& tree, const double* qv, double r2);
int kdtree2_r_count_around_point(const kd_tree& tree, int idxin, int window, double r2);
int kdtree2_n_nearest_brute_force(const kd_tree& tree, const double* qv, int nn, std::span<kd_result> results);
// Points with squared distance < r2 (strictly), at most results.size() stored.
void kdtree2_r_nearest_brute_force(const kd_tree& tree, const double* qv, double r2, int& nfound,
                                   std::span<kd_result> results);
void kdtree2_sort_results(int nfound, std::span<kd_result> results);

double square_distance(int d, const double* a, const double* b);
double dis2_from_bnd(double x, double lower, double upper);
// Ascending by dist2 over a[0 .. n-1]; not stable (fixed sequence of moves).
void heapsort_struct(kd_result* a, int n);
void heapsort(double* a, int* ind, int n);

}  // namespace kdtree2_module
