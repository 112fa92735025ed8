// The retrieval check: a direct passage search of one collection, with its hits in the server's order.
import { Search } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { errorText } from '../../core/api/errors';
import { Button, EmptyState, Input } from '../../core/kit';
import { pathLabel } from '../../core/path_label';
import { searchCollection, type SearchHit } from './knowledge_api';

export function hitLocation(
  hit: Pick<SearchHit, 'path' | 'filename' | 'page'>,
  pageText: (page: number) => string,
) {
  const place = pathLabel(hit.path, hit.filename);
  return {
    label: hit.page === null ? place.label : `${place.label} · ${pageText(hit.page)}`,
    title: place.title,
  };
}

export function RetrievalCheck({ collectionId, name }: { collectionId: string; name?: string }) {
  const { t } = useTranslation('knowledge');
  const [text, setText] = useState('');
  const [search, setSearch] = useState<{ query: string; hits: SearchHit[] | null; running: boolean } | null>(
    null,
  );

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const query = text.trim();
    if (!query) return;
    setSearch({ query, hits: null, running: true });
    searchCollection(collectionId, query)
      .then((hits) =>
        setSearch((current) => (current?.query === query ? { query, hits, running: false } : current)),
      )
      .catch((error: unknown) => {
        setSearch((current) => (current?.query === query ? { query, hits: null, running: false } : current));
        toast.error(t('search.failed'), { description: errorText(error) });
      });
  };

  return (
    <section className="kb-search" aria-label={t('search.label')}>
      <form className="kb-search__form" onSubmit={submit} role="search">
        <Input
          label={t('search.label')}
          leadingIcon={<Search />}
          value={text}
          placeholder={name ? t('search.placeholderNamed', { name }) : t('search.placeholder')}
          onChange={(event) => setText(event.target.value)}
        />
        <Button type="submit" variant="primary" loading={search?.running ?? false}>
          {t('search.submit')}
        </Button>
      </form>
      {search?.hits &&
        (search.hits.length === 0 ? (
          <EmptyState
            compact
            title={t('search.noMatches')}
            description={t('search.noMatchesDescription', { query: search.query })}
          />
        ) : (
          <ol className="kb-hits">
            {search.hits.map((hit, index) => {
              const location = hitLocation(hit, (page) => t('search.page', { page }));
              return (
                <li key={`${hit.document_id}-${index}`} className="kb-hit">
                  <div className="kb-hit__top">
                    <span className="kb-hit__location" title={location.title}>
                      {location.label}
                    </span>
                    <span className="kb-hit__score">{hit.score.toFixed(3)}</span>
                  </div>
                  <p className="kb-hit__text">{hit.text}</p>
                </li>
              );
            })}
          </ol>
        ))}
    </section>
  );
}
