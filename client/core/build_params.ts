// Build parameters compiled into the client (one set of names for make, Vite and CMake).

const DEFAULT_PRODUCT_NAME = 'Veyrak Pro';

const raw = (value: string | undefined): string => value ?? '';

export const productName: string = raw(import.meta.env.VEYRAK_PRODUCT_NAME as string | undefined).trim()
  ? raw(import.meta.env.VEYRAK_PRODUCT_NAME as string | undefined)
  : DEFAULT_PRODUCT_NAME;

export const edition: string = raw(import.meta.env.VEYRAK_EDITION as string | undefined);

export const isDemoBuild: boolean = edition.trim().toLowerCase() === 'demo';

export const demoServerAddress: string = raw(import.meta.env.VEYRAK_DEMO_SERVER as string | undefined);

/** The connect screen's last proposal, the stand-in's default address. */
export const LOCAL_DEVELOPMENT_ADDRESS = 'http://127.0.0.1:8787';
