import { nivelesCriticidad } from '../../lib/vocabulary.js';
import { CampoOpciones, claseCampo } from '../common/FormFields.jsx';
import { opcionesFrecuencia, tiposAmenaza } from './options.js';

// The editable fields of a threat, the same in the new-threat and the edit form.
export default function CamposAmenaza({ datos, cambiar }) {
  return (
    <>
      <textarea
        placeholder="Descripción (opcional)"
        value={datos.description ?? ''}
        onChange={cambiar('description')}
        className={claseCampo}
      />
      <CampoOpciones
        value={datos.type ?? ''}
        onChange={cambiar('type')}
        vacia="Tipo de Amenaza"
        valores={tiposAmenaza}
      />
      <CampoOpciones
        value={datos.severity ?? ''}
        onChange={cambiar('severity')}
        vacia="Severidad"
        valores={nivelesCriticidad}
      />
      <CampoOpciones
        value={datos.frecuencia ?? ''}
        onChange={cambiar('frecuencia')}
        vacia="frecuencia"
        valores={opcionesFrecuencia}
      />
    </>
  );
}
