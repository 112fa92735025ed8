// The diagnostics probe's public entry for the start-up sequence.
export { startDiagnostics } from './probe';
