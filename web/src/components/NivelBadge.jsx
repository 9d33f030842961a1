import { estiloNivel } from '../lib/riskModel.js';

// The pill of a level word in its level colours (`estiloNivel`). `className` goes before the
// pill's own classes; the label is `children`, else the level itself.
export default function NivelBadge({ nivel, className, children }) {
  const estilo = estiloNivel(nivel);
  const antes = className ? `${className} ` : '';
  return (
    <span className={`${antes}rounded-full px-3 py-0.5 text-xs font-semibold ${estilo.bg} ${estilo.text}`}>
      {children ?? nivel}
    </span>
  );
}
