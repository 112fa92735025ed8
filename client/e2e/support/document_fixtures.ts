// Small real files for the viewer's end-to-end tests, made here: ZIP-based office files, a PDF
// with any number of pages, and text of every kind.
import { deflateRawSync } from 'node:zlib';

const CRC_TABLE = Array.from({ length: 256 }, (_, index) => {
  let value = index;
  for (let bit = 0; bit < 8; bit++) value = value & 1 ? 0xedb88320 ^ (value >>> 1) : value >>> 1;
  return value >>> 0;
});

function crc32(bytes: Buffer): number {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xff]! ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

interface ZipEntry {
  data: Buffer;
  packed: Buffer;
  fileName: Buffer;
}

/**
 * An entry's local or central header. Both hold the same run of fields (flags, method, time, date, CRC, sizes,
 * name length); the central one starts it two bytes later, behind the version that made the archive.
 */
function zipHeader(entry: ZipEntry, central: boolean): Buffer {
  const header = Buffer.alloc(central ? 46 : 30);
  header.writeUInt32LE(central ? 0x02014b50 : 0x04034b50, 0);
  const run = central ? 8 : 6;
  header.writeUInt16LE(20, run - 2);
  if (central) header.writeUInt16LE(20, 4);
  header.writeUInt16LE(0x0800, run); // names in UTF-8
  header.writeUInt16LE(8, run + 2); // deflated
  header.writeUInt32LE(crc32(entry.data), run + 8);
  header.writeUInt32LE(entry.packed.length, run + 12);
  header.writeUInt32LE(entry.data.length, run + 16);
  header.writeUInt16LE(entry.fileName.length, run + 20);
  return header;
}

/** A ZIP archive of deflated entries. */
export function zipArchive(files: Record<string, string>): Buffer {
  const locals: Buffer[] = [];
  const centrals: Buffer[] = [];
  let offset = 0;
  for (const [name, text] of Object.entries(files)) {
    const data = Buffer.from(text, 'utf8');
    const entry = { data, packed: deflateRawSync(data), fileName: Buffer.from(name, 'utf8') };
    const { packed, fileName } = entry;
    const local = zipHeader(entry, false);
    const central = zipHeader(entry, true);
    central.writeUInt32LE(offset, 42);
    locals.push(local, fileName, packed);
    centrals.push(central, fileName);
    offset += local.length + fileName.length + packed.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(Object.keys(files).length, 8);
  end.writeUInt16LE(Object.keys(files).length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

const escapeXml = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/** A workbook whose sheets hold the given rows, every text through the shared strings. */
export function workbook(sheets: Record<string, string[][]>): Buffer {
  const shared: string[] = [];
  const files: Record<string, string> = {};
  const names = Object.keys(sheets);
  names.forEach((name, index) => {
    const rows = sheets[name]!.map(
      (row, rowIndex) =>
        `<row r="${rowIndex + 1}">${row
          .map((cell, column) => {
            shared.push(cell);
            return `<c r="${String.fromCharCode(65 + column)}${rowIndex + 1}" t="s"><v>${shared.length - 1}</v></c>`;
          })
          .join('')}</row>`,
    );
    files[`xl/worksheets/sheet${index + 1}.xml`] =
      `<worksheet><sheetData>${rows.join('')}</sheetData></worksheet>`;
  });
  files['xl/workbook.xml'] =
    '<workbook xmlns:r="r"><sheets>' +
    names
      .map(
        (name, index) => `<sheet name="${escapeXml(name)}" sheetId="${index + 1}" r:id="rId${index + 1}"/>`,
      )
      .join('') +
    '</sheets></workbook>';
  files['xl/_rels/workbook.xml.rels'] =
    '<Relationships>' +
    names
      .map((_, index) => `<Relationship Id="rId${index + 1}" Target="worksheets/sheet${index + 1}.xml"/>`)
      .join('') +
    '</Relationships>';
  files['xl/sharedStrings.xml'] =
    `<sst>${shared.map((text) => `<si><t>${escapeXml(text)}</t></si>`).join('')}</sst>`;
  return zipArchive(files);
}

/** A word-processing document with a heading, a paragraph, a list and a table. */
export function wordDocument(): Buffer {
  const paragraph = (text: string, style?: string) =>
    `<w:p>${style ? `<w:pPr><w:pStyle w:val="${style}"/></w:pPr>` : ''}<w:r><w:t>${escapeXml(text)}</w:t></w:r></w:p>`;
  const item = (text: string) =>
    `<w:p><w:pPr><w:numPr/></w:pPr><w:r><w:t>${escapeXml(text)}</w:t></w:r></w:p>`;
  const body =
    paragraph('Quarterly plan', 'Heading1') +
    paragraph('Targets for the <next> quarter & beyond.') +
    item('Hire two engineers') +
    item('Ship the viewer') +
    '<w:tbl><w:tr><w:tc>' +
    paragraph('Team') +
    '</w:tc><w:tc>' +
    paragraph('Budget') +
    '</w:tc></w:tr>' +
    '<w:tr><w:tc>' +
    paragraph('Platform') +
    '</w:tc><w:tc>' +
    paragraph('120k') +
    '</w:tc></w:tr></w:tbl>';
  return zipArchive({ 'word/document.xml': `<w:document xmlns:w="w"><w:body>${body}</w:body></w:document>` });
}

/** A PDF of `pages` pages, each saying its number in large type. */
export function pdfDocument(pages: number): Buffer {
  const objects: string[] = [];
  const add = (body: string) => objects.push(body);
  add('<< /Type /Catalog /Pages 2 0 R >>');
  const kids = Array.from({ length: pages }, (_, index) => `${4 + index * 2} 0 R`).join(' ');
  add(`<< /Type /Pages /Kids [${kids}] /Count ${pages} >>`);
  add('<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>');
  for (let page = 1; page <= pages; page++) {
    const stream = `BT /F1 48 Tf 72 700 Td (Page ${page}) Tj ET`;
    add(
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents ${
        5 + (page - 1) * 2
      } 0 R >>`,
    );
    add(`<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`);
  }
  let text = '%PDF-1.4\n';
  const offsets: number[] = [];
  objects.forEach((body, index) => {
    offsets.push(Buffer.byteLength(text));
    text += `${index + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = Buffer.byteLength(text);
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) text += `${String(offset).padStart(10, '0')} 00000 n \n`;
  text += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(text, 'latin1');
}

/**
 * A page whose script tries the parent page, its storage and cookies, and the API, and reports what happened
 * both in its own text and to the parent by message.
 */
export const PROBE_PAGE = `<!doctype html>
<html><head><title>Probe</title></head><body><h1>Probe page</h1><ul id="results"></ul>
<script>
const results = {};
const attempt = (name, action) => {
  try { action(); results[name] = 'allowed'; } catch (error) { results[name] = 'refused'; }
};
attempt('localStorage', () => localStorage.getItem('veyrak-session'));
attempt('cookies', () => document.cookie);
attempt('parent', () => parent.document.title);
const show = () => {
  document.getElementById('results').innerHTML = Object.entries(results)
    .map(([name, outcome]) => '<li>' + name + ': ' + outcome + '</li>').join('');
  parent.postMessage({ probe: results }, '*');
};
fetch('/api/v1/auth/me').then(() => { results.api = 'allowed'; }, () => { results.api = 'refused'; }).then(show);
</script></body></html>`;
