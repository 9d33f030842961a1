// How long the tests wait. Every deadline is written as a quiet machine's generous time and
// multiplied by CORVANTIS_TEST_SLOWDOWN (default 4, the same knob as the shell tests'); a machine
// busier than one and a half busy loops per core may want more.
export const lentitud =
  Number(process.env.CORVANTIS_TEST_SLOWDOWN) > 0 ? Number(process.env.CORVANTIS_TEST_SLOWDOWN) : 4;

// `ms` scaled for the machine's load.
export const plazo = (ms) => Math.round(ms * lentitud);
