// ESLint rule: interface text comes from the message catalogues. Flags letters written directly as JSX text or
// in text-bearing attributes, except the fixed English texts listed in the rule's `allow` option.

const TEXT_ATTRIBUTES = new Set([
  'title',
  'aria-label',
  'placeholder',
  'alt',
  'label',
  'description',
  'hint',
]);
const HAS_LETTER = /\p{L}/u;

/** @type {import('eslint').Rule.RuleModule} */
export const noRawText = {
  meta: {
    type: 'problem',
    docs: { description: 'Interface text must come from the message catalogues' },
    schema: [{ type: 'object', properties: { allow: { type: 'array', items: { type: 'string' } } } }],
    messages: { raw: 'Raw interface text "{{text}}": use a catalogue key' },
  },
  create(context) {
    const allowed = new Set(context.options[0]?.allow ?? []);
    const check = (node, text) => {
      const trimmed = text.trim();
      if (HAS_LETTER.test(trimmed) && !allowed.has(trimmed)) {
        context.report({ node, messageId: 'raw', data: { text: trimmed.slice(0, 40) } });
      }
    };
    return {
      JSXText: (node) => check(node, node.value),
      JSXAttribute(node) {
        if (node.name.type !== 'JSXIdentifier' || !TEXT_ATTRIBUTES.has(node.name.name)) return;
        if (node.value?.type === 'Literal' && typeof node.value.value === 'string')
          check(node, node.value.value);
      },
    };
  },
};
