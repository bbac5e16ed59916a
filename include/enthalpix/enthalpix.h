/*
 * Enthalpix core library (libEnthalpix.so): the public C interface.
 *
 * A caller selects a property model and a fluid (setfluid), optionally a unit set
 * (setunits), and asks for properties of states given by an input pair such as
 * "PT" or "Ph".
 *
 * Calling convention
 * - Every argument is passed by address, inputs included. Reals are 8-byte
 *   doubles, integers 4-byte signed integers, logicals 4-byte (0 false, 1 true).
 * - A text is a fixed-length, blank-padded character field without a
 *   terminating zero byte. The length of each text argument is passed by value
 *   (size_t) after all other arguments, in the order of the text arguments.
 *   Output texts are written over their whole field: blank-padded, or cut at the
 *   field's length. A function whose result is a text takes the result field
 *   and its length as its first two arguments.
 * - An array of texts is a sequence of fields of one length (the one length
 *   argument given for it). Component arrays hold 20 elements; arrays are
 *   contiguous and column-major, component index first.
 * - ErrorMsg reads "No errors" on success ("Same fluid" from setfluid when
 *   nothing changed); any other text is the reason of a failure. Give it room
 *   for at least 80 characters.
 * - -8888.8 (ENTHALPIX_NA) marks every numeric result that cannot be computed;
 *   it is never converted by units.
 * - Nothing is re-entrant: the fluid selection and the unit set are
 *   process-wide; callers serialise their calls.
 * - The model libraries (libWaterSteam, ...) are found by name at run time among
 *   the libraries loaded into the process; a request to a model whose library
 *   is not loaded answers -8888.8 and "Error in Enthalpix: library ... not
 *   available.".
 */
#ifndef ENTHALPIX_ENTHALPIX_H
#define ENTHALPIX_ENTHALPIX_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef ENTHALPIX_NA
#define ENTHALPIX_NA (-8888.8)
#endif

#define ENTHALPIX_MAX_COMPONENTS 20
#define ENTHALPIX_MAX_FLUIDNAMES 1000

/* ---- Fluid selection ------------------------------------------------------------ */

/* Selects model and fluid: ModelName ("IF97", "PCP-SAFT", ... in any case, or
 * "tbl_" + model for a table), nCmp (at most 20) component names of Cmp_len
 * characters each, side by side, and their mole fractions. ErrorMsg is read on
 * entry: when it holds "No errors" and nothing changed, the answer is "Same
 * fluid" and nothing is set up again. */
void setfluid(const char* ModelName, const int* nCmp, const char* Cmp, const double* Cnc, char* ErrorMsg,
              size_t ModelName_len, size_t Cmp_len, size_t ErrorMsg_len);

/* Checks that ModelName is exactly one of the canonical model names and stores it. */
void createobject(const char* ModelName, char* ErrorMsg, size_t ModelName_len, size_t ErrorMsg_len);

/* Calls the release hook of every loaded model library. */
void releaseobjects(void);

/* Version record of a model (exact canonical name): four integers; -9 four
 * times for "Sorbixa" or a model whose library is not loaded, -8 for any other
 * name. */
void exgetversion(const char* ModelName, int* Version, size_t ModelName_len);

/* Position of the first *Length characters of Name in the list "Enthalpix" 0,
 * "freeCubix" 1, "Aerogen" 2, "IF97" 3, "Sorbixa" 4, "Tabulon" 5, "PCP-SAFT" 6,
 * "RefProp" 7, "Critix" 8, "Cubix" 9, "Kova" 10, "Polygas" 11; -1 otherwise
 * (also when *Length exceeds Name_len). */
void exgetindex(const char* Name, int* Index, const int* Length, size_t Name_len);

/* The selected model name and the fluid as the model holds it: 20 name fields of
 * Cmp_len characters and 20 fractions. */
void getfluid(char* ModelName, int* nCmp, char* Cmp, double* Cnc, size_t ModelName_len, size_t Cmp_len);

/* Generic names of the fluids a model offers. NameType: "long", "short" or "CAS"
 * (or "l", "s", "c"); ModelName: a model name, "all" or blank. FluidNames: 1000
 * fields of FluidNames_len characters. */
void getfluidnames(const char* NameType, const char* ModelName, int* nFluids, char* FluidNames, char* ErrorMsg,
                   size_t NameType_len, size_t ModelName_len, size_t FluidNames_len, size_t ErrorMsg_len);

/* The model's own names of the fluids it offers (1000 fields). */
void getcompset(const char* ModelName, int* nFluids, char* Names, char* ErrorMsg, size_t ModelName_len,
                size_t Names_len, size_t ErrorMsg_len);

/* Reads "FluidsTable.txt" of the fluid folder (a check of the file). */
void readfluidstable(char* ErrorMsg, size_t ErrorMsg_len);

/* ---- Units ----------------------------------------------------------------------- */

/* UnitSet: "SI", "Anglo-Saxon", or the internal set ("EX", "Enthalpix", "SI'" or
 * blank: bar, degrees Celsius, m3/kg, kg/m3, kJ/kg, kJ/(kg K), m/s, Pa s,
 * W/(m K), N/m, kg/mol). MassOrMole: "PerMass", "PerMole" or blank. Properties and
 * Units: comma-separated symbols and unit expressions that override single
 * symbols (for example "P,T" and "psia,F"). */
void setunits(const char* UnitSet, const char* MassOrMole, const char* Properties, const char* Units,
              char* ErrorMsg, size_t UnitSet_len, size_t MassOrMole_len, size_t Properties_len, size_t Units_len,
              size_t ErrorMsg_len);

/* The same with a given molar mass (kg/mol) for the per-mole units. */
void setunits_mmol(const char* UnitSet, const char* MassOrMole, const char* Properties, const char* Units,
                   const double* Mmol, char* ErrorMsg, size_t UnitSet_len, size_t MassOrMole_len,
                   size_t Properties_len, size_t Units_len, size_t ErrorMsg_len);

/* Re-applies the current unit settings with the molar mass of the selected fluid. */
void updateunits(char* ErrorMsg, size_t ErrorMsg_len);

/* The four texts of the current unit settings. */
void getunits(char* UnitSet, char* MassOrMole, char* Properties, char* Units, size_t UnitSet_len,
              size_t MassOrMole_len, size_t Properties_len, size_t Units_len);

/* Unit text (up to 16 characters) of a property symbol in the current set. */
void getunit(char* Result, size_t Result_len, const char* Symbol, char* ErrorMsg, size_t Symbol_len,
             size_t ErrorMsg_len);

/* Conv[0] = factor, Conv[1] = offset of a property symbol (internal value = user
 * value x factor + offset); (1, 0) for any other text. */
void getunitconvfact(const char* Symbol, double* Conv, size_t Symbol_len);

/* ---- Model information, fitting and tables (internal units) --------------------- */

/* Key: "M_mol" (kg/mol), "T_crit" (degrees Celsius), "P_crit" (bar), "T_min",
 * "T_max" (degrees Celsius); RefProp also "P_max", "rho_max". */
double getinfo(const char* Key, char* ErrorMsg, size_t Key_len, size_t ErrorMsg_len);

/* Vapour pressure (bar) of the first component at T (degrees Celsius) for a trial
 * value of its parameter k1 (Cubix, freeCubix). */
void psat_k1(const double* K1, const double* T, double* Psat, char* ErrorMsg, size_t ErrorMsg_len);

/* Liquid and vapour mole fractions (2 each) of a two-component mixture at P (bar)
 * and T (degrees Celsius) for trial interaction parameters (Cubix). */
void xy_a_alfa(const double* A12, const double* A21, const double* Alfa, const double* P, const double* T, double* X,
               double* Y, char* ErrorMsg, size_t ErrorMsg_len);

/* The same for a trial k_ij (PCP-SAFT). */
void xy_kij(const double* Kij, const double* P, const double* T, double* X, double* Y, char* ErrorMsg,
            size_t ErrorMsg_len);

/* PCP-SAFT: H (J/mol) and S (J/(mol K)) to kJ/kg and kJ/(kg K) in place; X and Y
 * (20 each) are set to -8888.8. A1 to A3 are not used. */
void hsxy_mp(const double* A1, const double* A2, const double* A3, double* H, double* S, double* X, double* Y,
             char* ErrorMsg, size_t ErrorMsg_len);

/* Tabulon property tables. */
void settable(const char* TableFile, const char* TableType, const char* InterpolationMethod, const char* MeshName,
              const char* SearchAlgorithm, char* ErrorMsg, size_t TableFile_len, size_t TableType_len,
              size_t InterpolationMethod_len, size_t MeshName_len, size_t SearchAlgorithm_len,
              size_t ErrorMsg_len);
void settable_new(const char* TableName, const char* TableProps, const double* XMin, const double* XMax,
                  const double* YMin, const double* YMax, const double* MeshSpacing, const char* TableType,
                  const char* InterpolationMethod, const char* SearchAlgorithm, char* ErrorMsg,
                  size_t TableName_len, size_t TableProps_len, size_t TableType_len,
                  size_t InterpolationMethod_len, size_t SearchAlgorithm_len, size_t ErrorMsg_len);
void usetable(const char* TableFile, char* ErrorMsg, size_t TableFile_len, size_t ErrorMsg_len);
void alltableinfo(char* Sublibrary, char* Components, char* TableType, char* InterpolationMethod,
                  char* SearchAlgorithm, char* TableProps, double* XMin, double* XMax, double* YMin, double* YMax,
                  double* MeshSpacing, int* NZones, size_t Sublibrary_len, size_t Components_len,
                  size_t TableType_len, size_t InterpolationMethod_len, size_t SearchAlgorithm_len,
                  size_t TableProps_len);

/* Overall (element 1), vapour (2) and liquid (3) values of a PCP-SAFT state, in
 * internal units: v, d, h, s, u, cv and the six pressure derivatives D1..D6
 * (dP/dT, dP/dv, d2P/dT2, d2P/dv2, d2P/dTdv, dCv/dT; SI) are arrays of 3, X and Y
 * 20 values; P, T, q, eta, lambda single values. */
void ex_allpropsallphases(const char* InputSpec, const double* Input1, const double* Input2, double* P, double* T,
                          double* v, double* d, double* h, double* s, double* u, double* q, double* X, double* Y,
                          double* cv, double* D1, double* D2, double* D3, double* D4, double* D5, double* D6,
                          double* eta, double* lambda, char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len);

/* ==== Property requests, derivatives, reference state and information ============ */
/* (declarations of the request interface follow below this line)                     */

#ifdef __cplusplus
}
#endif

#endif /* ENTHALPIX_ENTHALPIX_H */
