// Trend samples taken from a polled answer: one fold per answer the cache received, identical answers included
// (the time of the answer tells them apart, so a repeated delivery of the same answer adds nothing), and every
// list cut to its last 60 values.
import { useState } from 'react';

export const SAMPLE_LIMIT = 60;

export function appendSample(list: readonly number[], value: number | null | undefined): number[] {
  if (typeof value !== 'number' || !Number.isFinite(value)) return [...list];
  return [...list, value].slice(-SAMPLE_LIMIT);
}

/** The samples held while the page is shown; `updatedAt` is the cache's time of the last answer (0 before one). */
export function useAnswerSamples<Answer, Samples>(
  answer: Answer | undefined,
  updatedAt: number,
  initial: Samples,
  fold: (samples: Samples, answer: Answer) => Samples,
): Samples {
  const [state, setState] = useState({ seen: 0, samples: initial });
  if (answer === undefined || updatedAt === state.seen) return state.samples;
  const next = { seen: updatedAt, samples: fold(state.samples, answer) };
  setState(next);
  return next.samples;
}
