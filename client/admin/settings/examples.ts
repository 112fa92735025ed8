// Example values shown as placeholders: addresses and model names, the same in every language.
export const EXAMPLES = {
  searchUrl: 'http://10.0.0.12:8080/search',
  embeddingModel: 'bge-m3',
  rerankModel: 'bge-reranker-v2-m3',
  ocrLanguages: 'eng+rus',
  publicAddress: 'https://veyrak.example.org',
};
