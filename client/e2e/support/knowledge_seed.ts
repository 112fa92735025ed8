// Knowledge bases for end-to-end tests: made and read-shared through the test hooks, filled through the real
// administrator upload, with a small real PDF whose pages each hold one line of text.
import { expect, type APIRequestContext } from '@playwright/test';
import { signInThroughApi } from './standin';

// The reset removes every account, so uploads go through an administrator of the seed's own.
const SEEDER = { username: 'kb-seeder', password: 'kb seeder password 1', is_admin: true };

async function seederToken(request: APIRequestContext): Promise<string> {
  const created = await request.post('/api/v1/_test/users', { data: SEEDER });
  expect([201, 409], await created.text()).toContain(created.status());
  return (await signInThroughApi(request, SEEDER.username, SEEDER.password)).token;
}

/** A PDF with a correct cross-reference table, one line of Helvetica text per page. */
export function pdfWithPages(lines: readonly string[]): Buffer {
  const objects = ['<< /Type /Catalog /Pages 2 0 R >>'];
  const kids = lines.map((_, index) => `${4 + 2 * index} 0 R`).join(' ');
  objects.push(`<< /Type /Pages /Kids [${kids}] /Count ${lines.length} >>`);
  objects.push('<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>');
  lines.forEach((line, index) => {
    objects.push(
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents ${5 + 2 * index} 0 R >>`,
    );
    const stream = `BT /F1 14 Tf 72 720 Td (${line}) Tj ET`;
    objects.push(`<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`);
  });
  let pdf = '%PDF-1.4\n';
  const offsets = objects.map((object, index) => {
    const offset = pdf.length;
    pdf += `${index + 1} 0 obj\n${object}\nendobj\n`;
    return offset;
  });
  const xref = pdf.length;
  pdf += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  pdf += offsets.map((offset) => `${String(offset).padStart(10, '0')} 00000 n \n`).join('');
  pdf += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(pdf, 'latin1');
}

export interface SeedFile {
  path: string;
  content: Buffer | string;
}

export async function setIngestionPace(request: APIRequestContext, paceMs: number): Promise<void> {
  const answer = await request.put('/api/v1/_test/ingestion', { data: { pace_ms: paceMs } });
  expect(answer.status(), await answer.text()).toBe(204);
}

/** Removes every base, then makes one readable by `readers` and uploads the files as the administrator. */
export async function seedKnowledgeBase(
  request: APIRequestContext,
  base: { name: string; description?: string; readers: string[] },
  files: readonly SeedFile[],
): Promise<string> {
  expect((await request.post('/api/v1/_test/kb/reset', { data: {} })).status()).toBe(204);
  const created = await request.post('/api/v1/_test/kb', { data: base });
  expect(created.status(), await created.text()).toBe(201);
  const { id } = (await created.json()) as { id: string };
  if (files.length === 0) return id;
  const token = await seederToken(request);
  const form = new FormData();
  for (const file of files) {
    form.append(
      'files[]',
      new Blob([typeof file.content === 'string' ? file.content : new Uint8Array(file.content)]),
      file.path.split('/').at(-1) ?? file.path,
    );
    form.append('paths[]', file.path);
  }
  const upload = await request.post(`/api/v1/admin/kb/${id}/documents`, {
    headers: { Authorization: `Bearer ${token}` },
    multipart: form,
  });
  expect(upload.status(), await upload.text()).toBe(201);
  return id;
}

/** Waits until no base has a document in progress, as the administrator sees them. */
export async function waitUntilIndexed(request: APIRequestContext): Promise<void> {
  const token = await seederToken(request);
  await expect
    .poll(
      async () => {
        const answer = await request.get('/api/v1/kb', { headers: { Authorization: `Bearer ${token}` } });
        const { items } = (await answer.json()) as { items: { status: string }[] };
        return items.some((base) => base.status === 'indexing');
      },
      { timeout: 30_000 },
    )
    .toBe(false);
}
