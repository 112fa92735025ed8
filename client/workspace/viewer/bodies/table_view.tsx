// The sheets of a table preview: tabs when there is more than one, a header row that stays visible, and the
// count of body rows.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Tabs } from '../../../core/kit/tabs/tabs';
import type { PreviewSheet } from '../preview_api';

export function TableView({ sheets }: { sheets: readonly PreviewSheet[] }) {
  const { t } = useTranslation('viewer');
  const [chosen, setChosen] = useState(0);
  if (sheets.length === 0) return null;
  const index = Math.min(chosen, sheets.length - 1);
  const sheet = sheets[index]!;
  const [header = [], ...body] = sheet.rows;
  const width = Math.max(header.length, ...body.map((row) => row.length));
  const cells = (row: readonly string[]) => Array.from({ length: width }, (_, column) => row[column] ?? '');
  return (
    <div className="viewer-table">
      {sheets.length > 1 && (
        <div className="viewer-table__tabs">
          <Tabs
            aria-label={t('table.sheets')}
            variant="bare"
            items={sheets.map((item, position) => ({ value: String(position), label: item.name }))}
            value={String(index)}
            onChange={(value) => setChosen(Number(value))}
          />
        </div>
      )}
      {sheet.truncated && (
        <p className="viewer-warning" role="note">
          {t('table.sheetTruncated')}
        </p>
      )}
      <div className="viewer-table__scroll" role="region" aria-label={sheet.name} tabIndex={0}>
        <table>
          <thead>
            <tr>
              {cells(header).map((cell, column) => (
                <th key={column} scope="col">
                  {cell}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {body.map((row, number) => (
              <tr key={number}>
                {cells(row).map((cell, column) => (
                  <td key={column}>{cell}</td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className="viewer-table__footer">{t('table.rows', { count: body.length })}</p>
    </div>
  );
}
